// SampleFuzz.cpp -- feeds arbitrary bytes to the sound loader as a file, the
// SPDX-License-Identifier: MIT
// way the game meets a sound a player put in place, and checks what comes back.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "audio/SampleBank.h"

namespace {

// One file per fuzzing process, rewritten for every input. It is unlinked as
// soon as it is made and reached through /proc/self/fd, so nothing is left
// behind however the process ends, a crash included.
struct Scratch {
  int fd = -1;
  std::string path;
};

const Scratch& scratch() {
  static const Scratch file = [] {
    char pattern[] = "/tmp/quorvel-sample-fuzz-XXXXXX";
    Scratch s;
    s.fd = mkstemp(pattern);
    if (s.fd < 0) std::abort();
    unlink(pattern);
    s.path = "/proc/self/fd/" + std::to_string(s.fd);
    return s;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Scratch& file = scratch();
  if (ftruncate(file.fd, 0) != 0) std::abort();
  size_t done = 0;
  while (done < size) {
    const ssize_t n = pwrite(file.fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) std::abort();
    done += static_cast<size_t>(n);
  }
  const SampleFrames frames = loadSampleFile(file.path);
  if (frames.size() > maxSampleFrames) std::abort();
  // Every frame is read, so that a frame the decoder never wrote shows up.
  int64_t sum = 0;
  for (const StereoFrame& frame : frames) sum += frame.left - frame.right;
  return sum == INT64_MIN;  // never true; keeps the sum from being dropped
}
