// ThreadStart.cpp -- a helper thread, or false when none can be made.
// SPDX-License-Identifier: MIT
#include "core/ThreadStart.h"

#include <exception>
#include <utility>

#include "platform/Seam.h"

namespace {

std::thread newThread(std::function<void()> body) { return std::thread(std::move(body)); }

}  // namespace

std::thread (*makeThread)(std::function<void()> body) = newThread;

bool startThread(std::thread& out, std::function<void()> body) {
  if (!platformCanStartThreads()) return false;
  try {
    out = makeThread(std::move(body));
  } catch (const std::exception&) {
    // No room for another thread (std::system_error) or for its state.
    return false;
  }
  return true;
}
