// WebSoundDecoder.cpp -- the page's sounds, decoded by the browser's own
// SPDX-License-Identifier: MIT
// decoder (WebLoad.js), taken into the bank's frames.
#include <emscripten.h>

#include <memory>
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
  // As long a sound as the desktop's decoder keeps, and no longer.
  const size_t n = available < static_cast<double>(maxSampleFrames) ? static_cast<size_t>(available)
                                                                      : maxSampleFrames;
  // The frames come into memory left as it is and then into the bank's
  // vector in one copy: a vector sized first would be filled with zeros a
  // frame at a time, in the browser's quick first compile of the code that
  // start-up runs once, about a millisecond for each of the longer sounds.
  std::unique_ptr<StereoFrame[]> staged(new StereoFrame[n]);
  EM_ASM({ quorvelSounds.take(UTF8ToString($0), $1, $2); }, path.c_str(), staged.get(), n);
  return SampleFrames(staged.get(), staged.get() + n);
}
