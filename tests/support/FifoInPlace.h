// FifoInPlace.h -- a FIFO where a data file should be, for the tests of the loaders.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A FIFO at path for as long as the object lives. Should a reader open it and
// wait for a writer, which a loader must never do, the FIFO is fed bytes after
// three seconds, so that the waiting reader goes on (and the test sees what it
// read) instead of hanging the test run.
class FifoInPlace {
 public:
  FifoInPlace(const std::string& path, std::string bytes);
  ~FifoInPlace();
  FifoInPlace(const FifoInPlace&) = delete;
  FifoInPlace& operator=(const FifoInPlace&) = delete;

  // Stops the feeder; true when it found a reader waiting and fed it.
  bool finish();

 private:
  struct Feeder;
  Feeder* feeder_;
};
