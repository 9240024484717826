// FileWriters.cpp -- PNG through stb_image_write, WAV by hand (a 44-byte header).
// SPDX-License-Identifier: MIT
#include "tools/capture/FileWriters.h"

#include <stb_image_write.h>

#include <cstdio>

#include "platform/HeadlessPlatform.h"

namespace capture {

// Writes captured pictures and sound to disk, reporting failure through the return value. writePng
// passes rows without padding, so rgb must hold width * height * 3 bytes. writeWav puts its sizes
// ahead of the samples, so it needs the whole track at once.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& stereo) {
  constexpr uint32_t audioRate = headless::audioRate;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // Two stereo frames are 4 values, so 8 data bytes and a RIFF size of 44.
  const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * 2);
  // Shifts put the low byte first whatever the host's byte order.
  auto put32 = [&](uint32_t v) { uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(b, 1, 4, f); };
  auto put16 = [&](uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(b, 1, 2, f); };
  std::fwrite("RIFF", 1, 4, f);
  put32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  put16(1);
  put16(2);
  put32(audioRate);
  put32(audioRate * 4);
  put16(4);
  put16(16);
  std::fwrite("data", 1, 4, f);
  put32(dataBytes);
  for (int16_t v : stereo) put16(static_cast<uint16_t>(v));
  // Closing flushes buffered samples, so a failure there also returns false.
  return std::fclose(f) == 0;
}

}  // namespace capture
