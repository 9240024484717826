// FileWriters.h -- pictures and sound tracks saved for people to look at and hear.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace capture {

// An RGB image, top row first, as a PNG file. False when it cannot be written.
bool writePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);

// Interleaved 16-bit stereo at the device's rate as a WAV file. False when it
// cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& stereo);

}  // namespace capture
