// WebVorbisDecoder.cpp -- the browser build's decoder: stb_vorbis, compiled into the page,
// SPDX-License-Identifier: MIT
// decodes one Ogg Vorbis file whole into the bank's frames.
#include <cstdlib>
#include <string>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "audio/SampleBank.h"

SampleFrames loadSampleFile(const std::string& path) {
  int channels = 0;
  short* buffer = nullptr;
  const int n = stb_vorbis_decode_filename(path.c_str(), &channels, nullptr, &buffer);
  SampleFrames frames;
  // A stream of no frames still comes with a buffer; a failure comes with none.
  if (n > 0 && channels > 0 && buffer) {
    frames.resize(static_cast<size_t>(n));
    // The buffer holds channels values per frame, interleaved.
    const int rightChannel = channels >= 2 ? 1 : 0;
    for (size_t k = 0; k < frames.size(); ++k) {
      const short* frame = buffer + k * static_cast<size_t>(channels);
      frames[k] = StereoFrame{frame[0], frame[rightChannel]};
    }
  }
  std::free(buffer);
  return frames;
}
