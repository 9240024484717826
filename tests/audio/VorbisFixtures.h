// VorbisFixtures.h -- Ogg Vorbis files made by the tests themselves, in a temporary data folder.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder with an empty
// "samples/" inside; dataPath points into it while the object lives (the
// folder it pointed at before is restored afterwards), and the folder is
// removed with everything in it.
class TempDataFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  const std::string& root() const { return root_; }  // ends in '/'
  // The path of "samples/<name>.ogg" inside it.
  std::string samplePath(const std::string& name) const;

 private:
  std::string root_;
  std::string previous_;
};

// One channel's signal, values -1..1.
using Channel = std::vector<float>;

// amplitude * sin(2 pi freq t) for frames frames at rate frames per second.
Channel sine(int frames, double freq, double amplitude, int rate = 22050);
Channel silence(int frames);

// Encodes the channels (all of one length) as an Ogg Vorbis file at rate
// frames per second. False when the encoder refuses or the file cannot be written.
bool writeOggVorbis(const std::string& path, const std::vector<Channel>& channels, int rate = 22050);

// Writes bytes as they are (garbage files).
bool writeBytes(const std::string& path, const std::string& bytes);

// The bytes of a file; empty when it cannot be read.
std::string readBytes(const std::string& path);

// The two 32-bit counts at the front of a Vorbis comment header: the length of
// the vendor string, and the number of comments after it.
enum class CommentField { VendorLength, CommentCount };

// ogg (a whole file as written by writeOggVorbis) with one field of its
// comment header set to value, and the checksum of the page that holds it
// made right again, so that the Ogg layer accepts the page and the Vorbis
// header itself carries the damage. Empty when there is no comment header.
std::string withCommentField(const std::string& ogg, CommentField field, uint32_t value);

// ogg with the serial number of every page set to serial (checksums made
// right): copies of one file with different serials chain into one stream.
std::string withSerial(const std::string& ogg, uint32_t serial);

