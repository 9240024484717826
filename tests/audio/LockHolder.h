// LockHolder.h -- holds a mutex on another thread, so that the code under test finds it busy.
// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// Locks m on its own thread at construction and unlocks it at destruction.
// (A thread that tries a mutex it holds itself is undefined behaviour, hence
// the second thread.)
class LockHolder {
 public:
  explicit LockHolder(std::mutex& m) : thread_([this, &m] {
    std::unique_lock<std::mutex> hold(m);
    std::unique_lock<std::mutex> state(stateLock_);
    held_ = true;
    changed_.notify_all();
    changed_.wait(state, [this] { return release_; });
  }) {
    std::unique_lock<std::mutex> state(stateLock_);
    changed_.wait(state, [this] { return held_; });
  }
  ~LockHolder() {
    {
      std::lock_guard<std::mutex> state(stateLock_);
      release_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

 private:
  std::mutex stateLock_;
  std::condition_variable changed_;
  bool held_ = false;
  bool release_ = false;
  std::thread thread_;  // last: started once the members above exist
};
