// SampleFuzz.cpp -- feeds arbitrary bytes to the sound loader as a file, the
// SPDX-License-Identifier: MIT
// way the game meets a sound a player put in place, and checks what comes back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/SampleBank.h"

namespace {

// One file per fuzzing process, rewritten for every input.
const std::string& scratchPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/quorvel-sample-fuzz-XXXXXX";
    const int fd = mkstemp(pattern);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(pattern);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& path = scratchPath();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  const SampleFrames frames = loadSampleFile(path);
  if (frames.size() > maxSampleFrames) std::abort();
  // Every frame is read, so that a frame the decoder never wrote shows up.
  int64_t sum = 0;
  for (const StereoFrame& frame : frames) sum += frame.left - frame.right;
  return sum == INT64_MIN;  // never true; keeps the sum from being dropped
}
