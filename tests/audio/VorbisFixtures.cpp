// VorbisFixtures.cpp -- a temporary data folder, and test signals written through the project's Ogg writer.
// SPDX-License-Identifier: MIT
#include "tests/audio/VorbisFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/DataPath.h"
#include "tools/synth/OggEncoder.h"

// Builds the audio tests' input on disk: a private data folder, generated signals, Ogg files
// encoded from them, and altered copies. A signal goes from sine or silence through writeOggVorbis
// into a file. readBytes brings the file back as a string, withCommentField or withSerial patches
// a copy and renews its page checksums, and writeBytes can store the result. Each TempDataFolder
// redirects the shared data folder and restores the former one when destroyed, so nested objects
// must end in reverse order of creation.
TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-audio-XXXXXX").string();
  // mkdtemp writes the real name over the X's, so it needs the string's own writable buffer. On
  // failure the whole test program stops.
  if (!mkdtemp(pattern.data())) std::abort();
  root_ = pattern + "/";
  std::filesystem::create_directory(root_ + "samples");
  // Must be read before setDataFolder replaces it, because the destructor puts this value back.
  previous_ = dataPath("");
  setDataFolder(root_);
}

TempDataFolder::~TempDataFolder() {
  setDataFolder(previous_);
  // With an error_code, remove_all reports a failed removal instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string TempDataFolder::samplePath(const std::string& name) const {
  return root_ + "samples/" + name + ".ogg";
}

Channel sine(int frames, double freq, double amplitude, int rate) {
  Channel c(static_cast<size_t>(frames));
  for (int k = 0; k < frames; ++k)
    c[static_cast<size_t>(k)] = static_cast<float>(amplitude * std::sin(2.0 * M_PI * freq * k / rate));
  return c;
}

Channel silence(int frames) { return Channel(static_cast<size_t>(frames), 0.0f); }

bool writeBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose stands first so that the file is closed even after a short write. It also flushes, so a
  // full disk may show up only here.
  return std::fclose(f) == 0 && ok;
}

bool writeOggVorbis(const std::string& path, const std::vector<Channel>& channels, int rate) {
  if (channels.empty()) return false;
  const size_t frames = channels[0].size();
  std::vector<int16_t> interleaved;
  interleaved.reserve(frames * channels.size());
  // Frame by frame, one value per channel. Clamping before scaling keeps the result within
  // int16_t: 1.0 gives 32767 and anything below -1.0 gives -32767.
  for (size_t k = 0; k < frames; ++k)
    for (const Channel& c : channels)
      interleaved.push_back(static_cast<int16_t>(std::lrint(std::clamp(c[k], -1.0f, 1.0f) * 32767.0f)));
  return synth::writeOggVorbis(path, interleaved, static_cast<int>(channels.size()), rate, 0.6f, 1234);
}

std::string readBytes(const std::string& path) {
  std::string bytes;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

namespace {

// The Ogg page checksum: CRC-32 with polynomial 0x04c11db7, MSB first, no
// reflection, initial value 0, over the page with its checksum field zeroed.
uint32_t oggCrc(const std::string& page) {
  uint32_t crc = 0;
  for (unsigned char byte : page) {
    // The byte enters at the top and eight shifts push it out, each set top bit folding in the
    // polynomial. The single byte 0x01 reaches the top bit after seven shifts and leaves
    // 0x04c11db7.
    crc ^= static_cast<uint32_t>(byte) << 24;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
  }
  return crc;
}

void putLittleEndian(std::string& bytes, size_t at, uint32_t value) {
  // Lowest byte first, in place: 0x01020304 becomes 04 03 02 01. The caller makes sure that four
  // bytes exist at this offset.
  for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

uint32_t getLittleEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  // Going through unsigned char keeps a byte of 0x80 or more from being sign-extended over the
  // higher bits.
  for (int k = 0; k < 4; ++k) value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + k])) << (8 * k);
  return value;
}

}  // namespace

std::string withCommentField(const std::string& ogg, CommentField field, uint32_t value) {
  // Packet type 3 followed by "vorbis" opens the comment header.
  const size_t header = ogg.find(std::string("\x03vorbis", 7));
  if (header == std::string::npos) return {};
  const size_t page = ogg.rfind("OggS", header);
  if (page == std::string::npos || page + 27 > ogg.size()) return {};
  // The page: 27 bytes of header, a segment table, then the segments.
  const size_t segments = static_cast<unsigned char>(ogg[page + 26]);
  // Each table entry is the size of one segment, so entries of 255 and 40 give a page of 27 + 2 +
  // 295 = 324 bytes.
  size_t length = 27 + segments;
  for (size_t s = 0; s < segments; ++s) length += static_cast<unsigned char>(ogg[page + 27 + s]);
  // The vendor length follows the seven-byte mark, and the comment count follows the vendor
  // string. With a 20-byte vendor string the count is at header + 31.
  const size_t vendorLength = header + 7;
  const size_t at = field == CommentField::VendorLength ? vendorLength
                                                         : vendorLength + 4 + getLittleEndian(ogg, vendorLength);
  // The field must lie inside this page, the only one whose checksum is renewed.
  if (at + 4 > page + length) return {};
  std::string out = ogg;
  putLittleEndian(out, at, value);
  // The new value has to be in place and the old checksum cleared before the sum is taken.
  putLittleEndian(out, page + 22, 0);
  putLittleEndian(out, page + 22, oggCrc(out.substr(page, length)));
  return out;
}

std::string withSerial(const std::string& ogg, uint32_t serial) {
  std::string out = ogg;
  size_t page = 0;
  while (page + 27 <= out.size() && out.compare(page, 4, "OggS") == 0) {
    const size_t segments = static_cast<unsigned char>(out[page + 26]);
    size_t length = 27 + segments;
    // The segment table must be complete before it is read, and the second check asks the same of
    // the segments. A cut-off last page is left unchanged.
    if (page + length > out.size()) break;
    for (size_t s = 0; s < segments; ++s) length += static_cast<unsigned char>(out[page + 27 + s]);
    if (page + length > out.size()) break;
    putLittleEndian(out, page + 14, serial);
    putLittleEndian(out, page + 22, 0);
    putLittleEndian(out, page + 22, oggCrc(out.substr(page, length)));
    page += length;
  }
  return out;
}
