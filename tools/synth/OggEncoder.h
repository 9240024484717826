// OggEncoder.h -- writes 16-bit frames as an Ogg Vorbis file: the project's one
// SPDX-License-Identifier: MIT
// Ogg writer, used by the synthesizer for the game's sounds and by the audio
// tests for their fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace synth {

// Encodes interleaved stereo samples at 22050 Hz with the given Vorbis quality
// (-0.1 to 1.0) under a fixed stream serial number, so the same samples always
// give the same bytes. Returns false if the file cannot be written.
bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, float quality,
                    int serial);

// The same for channels interleaved channels (1 to 255) at rate frames per
// second. False also when the encoder refuses the channel count or the rate.
bool writeOggVorbis(const std::string& path, const std::vector<int16_t>& samples, int channels, int rate,
                    float quality, int serial);

}  // namespace synth
