// SoundFind.cpp -- finds a sound in a recording of the game's audio output.
// SPDX-License-Identifier: MIT
//   sound-find RECORDING.raw SOUND.ogg SECONDS
// The recording is signed 16-bit little-endian stereo, as the audio device
// received it: at the game's 22050 frames per second or, where SDL converted
// for the device, at 44100. Looks for the first half second of
// the sound's left channel within the first SECONDS of the recording and
// prints where it matches best and how well (normalised correlation, 1 at
// best). Exits 0 when the best match is above 0.9.
#include <stb_vorbis.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  std::FILE* f = std::fopen(argv[1], "rb");
  if (!f) return 2;
  std::vector<int16_t> recording;
  int16_t buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 2, 4096, f)) > 0) recording.insert(recording.end(), buffer, buffer + n);
  std::fclose(f);
  int channels = 0, rate = 0;
  short* decoded = nullptr;
  const int frames = stb_vorbis_decode_filename(argv[2], &channels, &rate, &decoded);
  if (frames <= 0 || channels != 2) return 2;
  const size_t recorded = recording.size() / 2;
  double best = 0, bestSeconds = 0;
  int bestRate = 0;
  for (int factor = 1; factor <= 2; ++factor) {
    // The first half second of the sound at the recording's rate (linear interpolation).
    const size_t window = std::min<size_t>(static_cast<size_t>(frames) - 1, 11025) * factor;
    std::vector<double> sound(window);
    double soundEnergy = 0;
    for (size_t i = 0; i < window; ++i) {
      const size_t k = i / factor;
      const double t = static_cast<double>(i % factor) / factor;
      sound[i] = decoded[2 * k] * (1 - t) + decoded[2 * (k + 1)] * t;
      soundEnergy += sound[i] * sound[i];
    }
    const size_t limit = std::min(recorded, static_cast<size_t>(std::atof(argv[3]) * 22050 * factor));
    for (size_t at = 0; at + window <= limit; at += factor) {
      double dot = 0, energy = 0;
      for (size_t i = 0; i < window; ++i) {
        const double r = recording[2 * (at + i)];
        dot += r * sound[i];
        energy += r * r;
      }
      if (energy <= 0) continue;
      const double score = dot / std::sqrt(energy * soundEnergy);
      if (score > best) {
        best = score;
        bestSeconds = static_cast<double>(at) / (22050 * factor);
        bestRate = 22050 * factor;
      }
    }
  }
  std::free(decoded);
  std::printf("%zu frames recorded; best match %.3f at %.3f s, at %d frames per second\n", recorded,
              best, bestSeconds, bestRate);
  return best > 0.9 ? 0 : 1;
}
