// FrameHash.cpp -- FNV-1a over bytes and words, and over a presented frame.
// SPDX-License-Identifier: MIT
#include "tools/capture/FrameHash.h"

#include <cstring>

#include "platform/HeadlessPlatform.h"

namespace capture {

uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

uint64_t foldWords(uint64_t h, const void* data, size_t n) {
  // Four FNV-1a streams over 8-byte words, so that their multiplications
  // overlap; the streams and any bytes left over are folded into h at the end.
  constexpr uint64_t prime = 1099511628211ULL;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint64_t lanes[4] = {h, h ^ 1, h ^ 2, h ^ 3};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      std::memcpy(&word, p + i + 8 * k, sizeof word);
      lanes[k] = (lanes[k] ^ word) * prime;
    }
  for (uint64_t lane : lanes) h = (h ^ lane) * prime;
  return fnv1a(h, p + i, n - i);
}

uint64_t foldFrame(uint64_t h) {
  for (const headless::PresentedQuad& d : headless::finishedFrame()) {
    h = fnv1a(h, &d.viewport, sizeof d.viewport);
    h = foldWords(h, d.rgb, static_cast<size_t>(d.size) * d.size * 3);
  }
  return h;
}

}  // namespace capture
