// SoundSeeds.cpp -- writes the sound fuzzer's seeds that the game's own sounds
// SPDX-License-Identifier: MIT
// do not cover: a chained file, six channels, 96 kHz and a file cut short.
// Usage: sound_seeds FOLDER (the files in tests/fuzz/corpus-sound came from it).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/synth/OggEncoder.h"

namespace {

// frames frames of channels interleaved channels, each a sine of its own pitch.
std::vector<int16_t> tones(int frames, int channels, int rate) {
  std::vector<int16_t> samples;
  for (int k = 0; k < frames; ++k)
    for (int c = 0; c < channels; ++c)
      samples.push_back(static_cast<int16_t>(
          12000 * std::sin(2 * M_PI * (220.0 * (c + 1)) * k / rate)));
  return samples;
}

std::string bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool put(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_seeds FOLDER\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  const std::string scratch = dir + ".part";
  bool ok = synth::writeOggVorbis(dir + "six-channels", tones(2205, 6, 22050), 6, 22050, 0.1f, 6) &&
            synth::writeOggVorbis(dir + "rate-96k", tones(4800, 2, 96000), 2, 96000, 0.1f, 96);
  // Two streams one after the other: a mono link, then a stereo one.
  ok = ok && synth::writeOggVorbis(scratch, tones(2205, 1, 22050), 1, 22050, 0.1f, 1);
  std::string chained = bytes(scratch);
  ok = ok && synth::writeOggVorbis(scratch, tones(2205, 2, 44100), 2, 44100, 0.1f, 2);
  chained += bytes(scratch);
  ok = ok && put(dir + "chained", chained);
  // A stereo file cut in the middle of its audio pages.
  ok = ok && synth::writeOggVorbis(scratch, tones(8820, 2, 22050), 2, 22050, 0.1f, 3);
  const std::string whole = bytes(scratch);
  ok = ok && put(dir + "cut", whole.substr(0, whole.size() * 2 / 3));
  std::remove(scratch.c_str());
  if (!ok) std::fprintf(stderr, "sound_seeds: cannot write the seeds in %s\n", dir.c_str());
  return ok ? 0 : 1;
}
