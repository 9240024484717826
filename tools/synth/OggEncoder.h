// OggEncoder.h -- writes 16-bit stereo frames as an Ogg Vorbis file.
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

}  // namespace synth
