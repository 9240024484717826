// VorbisDecoder.cpp -- loadSampleFile: an Ogg Vorbis file into 16-bit stereo
// SPDX-License-Identifier: MIT
// frames, through libvorbisfile.
//
// This file alone holds the decoder, so that a build for another target can
// put its own decoder of the same function in its place.
#include <vorbis/codec.h>
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <new>

#include "audio/SampleBank.h"
#include "platform/Files.h"

namespace {

size_t readFile(void* buffer, size_t size, size_t count, void* file) {
  return std::fread(buffer, size, count, static_cast<std::FILE*>(file));
}

// The file is read as a stream, front to back, never seeked: a damaged or cut
// file then gives every packet before the damage, opening reads only the
// headers, and chained streams follow one another. The file is closed by
// loadSampleFile, not by libvorbisfile.
const ov_callbacks fileCallbacks = {readFile, nullptr, nullptr, nullptr};

// A decoded value (-1..1, a little beyond when loud) as a 16-bit sample,
// rounded to nearest and clamped. The shift by 32768 keeps the value positive
// so that the plain conversion, which truncates, rounds.
int16_t toSample(float x) {
  float y = x * 32768.0f + 32768.5f;
  y = y < 0.0f ? 0.0f : y > 65535.0f ? 65535.0f : y;
  return static_cast<int16_t>(static_cast<int32_t>(y) - 32768);
}

// Appends n frames of the decoded channels: both channels of a stereo link, a
// mono one on both sides, the first two of more.
void appendFrames(SampleFrames& frames, float** pcm, int channels, size_t n) {
  const float* left = pcm[0];
  const float* right = pcm[channels >= 2 ? 1 : 0];
  const size_t at = frames.size();
  frames.resize(at + n);
  StereoFrame* out = frames.data() + at;
  for (size_t k = 0; k < n; ++k) out[k] = StereoFrame{toSample(left[k]), toSample(right[k])};
}

SampleFrames decode(OggVorbis_File& vf) {
  SampleFrames frames;
  try {
    while (frames.size() < maxSampleFrames) {
      float** pcm = nullptr;
      int link = 0;
      const long n = ov_read_float(&vf, &pcm, 4096, &link);
      if (n == OV_HOLE) continue;  // a gap in the pages: decoding goes on after it
      if (n <= 0) break;           // the end, or damage that ends the stream
      const vorbis_info* info = ov_info(&vf, link);
      if (!info || info->channels < 1) break;
      const size_t room = maxSampleFrames - frames.size();
      appendFrames(frames, pcm, info->channels, static_cast<size_t>(n) < room ? static_cast<size_t>(n) : room);
    }
  } catch (const std::bad_alloc&) {
    // Out of memory: the sound is cut where it got to.
  }
  return frames;
}

}  // namespace

SampleFrames loadSampleFile(const std::string& path) {
  std::FILE* f = openRegularFile(path.c_str());
  if (!f) return {};
  SampleFrames frames;
  OggVorbis_File vf;
  if (ov_open_callbacks(f, &vf, nullptr, 0, fileCallbacks) == 0) {
    frames = decode(vf);
    ov_clear(&vf);
  }
  std::fclose(f);
  return frames;
}
