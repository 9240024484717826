// WebSoundDecoder.cpp -- the page's sounds, decoded by the browser's own
// SPDX-License-Identifier: MIT
// decoder (WebLoad.js), taken into the bank's frames.
#include <emscripten.h>

#include <string>

#include "audio/SampleBank.h"
#include "platform/web/WebPlatform.h"

void webRequestSound(const std::string& path) {
  EM_ASM({ quorvelSounds.request(UTF8ToString($0)); }, path.c_str());
}

bool webSoundReady(const std::string& path) {
  return EM_ASM_INT({ return quorvelSounds.ready(UTF8ToString($0)) ? 1 : 0; }, path.c_str()) != 0;
}

// Asked of a sound not yet decoded it starts the decoding and gives no frames;
// the page's loop asks only once webSoundReady says yes.
SampleFrames loadSampleFile(const std::string& path) {
  webRequestSound(path);
  const double available =
      EM_ASM_DOUBLE({ return quorvelSounds.frames(UTF8ToString($0)); }, path.c_str());
  SampleFrames frames;
  // As long a sound as the desktop's decoder keeps, and no longer.
  const size_t n = available < static_cast<double>(maxSampleFrames) ? static_cast<size_t>(available)
                                                                      : maxSampleFrames;
  frames.resize(n);
  EM_ASM({ quorvelSounds.take(UTF8ToString($0), $1, $2); }, path.c_str(), frames.data(), n);
  return frames;
}
