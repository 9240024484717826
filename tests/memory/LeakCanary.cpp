// LeakCanary.cpp -- loses a block on purpose, so that the suite can see that
// SPDX-License-Identifier: MIT
// its leak check is on: run under LeakSanitizer, this program must fail.
#include <cstdlib>
#include <cstring>

namespace {

void* volatile only = nullptr;  // the one pointer to the block, dropped below

[[gnu::noinline]] void allocate() { only = std::malloc(4096); }

// Overwrites the stack where allocate's frame was, so that no stale copy of
// the pointer keeps the block reachable.
[[gnu::noinline]] void scrubStack() {
  volatile char junk[4096];
  std::memset(const_cast<char*>(junk), 0, sizeof junk);
}

}  // namespace

int main() {
  allocate();
  only = nullptr;
  scrubStack();
  return 0;
}
