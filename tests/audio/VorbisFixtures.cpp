// VorbisFixtures.cpp -- a temporary data folder, and test signals written through the project's Ogg writer.
#include "tests/audio/VorbisFixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/DataPath.h"
#include "tools/synth/OggEncoder.h"

TempDataFolder::TempDataFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-audio-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  root_ = pattern + "/";
  std::filesystem::create_directory(root_ + "samples");
  previous_ = dataPath("");
  setDataFolder(root_);
}

TempDataFolder::~TempDataFolder() {
  setDataFolder(previous_);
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
  return std::fclose(f) == 0 && ok;
}

bool writeOggVorbis(const std::string& path, const std::vector<Channel>& channels, int rate) {
  if (channels.empty()) return false;
  const size_t frames = channels[0].size();
  std::vector<int16_t> interleaved;
  interleaved.reserve(frames * channels.size());
  for (size_t k = 0; k < frames; ++k)
    for (const Channel& c : channels)
      interleaved.push_back(static_cast<int16_t>(std::lrint(std::clamp(c[k], -1.0f, 1.0f) * 32767.0f)));
  return synth::writeOggVorbis(path, interleaved, static_cast<int>(channels.size()), rate, 0.6f, 1234);
}
