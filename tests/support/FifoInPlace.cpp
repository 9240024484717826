// FifoInPlace.cpp -- the FIFO and the thread that feeds a reader stuck in open.
// SPDX-License-Identifier: MIT
#include "tests/support/FifoInPlace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

struct FifoInPlace::Feeder {
  std::string path;
  std::string bytes;
  std::mutex lock;
  std::condition_variable wake;
  bool done = false;
  bool fed = false;
  std::thread thread;
};

FifoInPlace::FifoInPlace(const std::string& path, std::string bytes) : feeder_(new Feeder) {
  feeder_->path = path;
  feeder_->bytes = std::move(bytes);
  std::filesystem::remove(path);
  if (mkfifo(path.c_str(), 0600) != 0) std::abort();
  Feeder* f = feeder_;
  f->thread = std::thread([f] {
    // From three seconds on, a reader may be waiting in open: look for one
    // every tenth of a second. A non-blocking open for writing succeeds only
    // when there is one.
    std::chrono::milliseconds wait(3000);
    int fd = -1;
    while (fd < 0) {
      {
        std::unique_lock<std::mutex> hold(f->lock);
        if (f->wake.wait_for(hold, wait, [f] { return f->done; })) return;
      }
      wait = std::chrono::milliseconds(100);
      fd = open(f->path.c_str(), O_WRONLY | O_NONBLOCK);
    }
    f->fed = true;
    fcntl(fd, F_SETFL, 0);
    signal(SIGPIPE, SIG_IGN);
    size_t at = 0;
    while (at < f->bytes.size()) {
      const ssize_t n = write(fd, f->bytes.data() + at, f->bytes.size() - at);
      if (n <= 0) break;
      at += static_cast<size_t>(n);
    }
    close(fd);
  });
}

bool FifoInPlace::finish() {
  {
    std::lock_guard<std::mutex> hold(feeder_->lock);
    feeder_->done = true;
  }
  feeder_->wake.notify_all();
  if (feeder_->thread.joinable()) feeder_->thread.join();
  return feeder_->fed;
}

FifoInPlace::~FifoInPlace() {
  finish();
  std::filesystem::remove(feeder_->path);
  delete feeder_;
}
