// MixerLevel.cpp -- which of the mixer's loop sets runs: the best the processor supports, or the one a test asks for.
// SPDX-License-Identifier: MIT
#include <atomic>

#include "audio/MixerKernels.h"

namespace {

// Chooses the mixer's loop set by two tests: its kernels were built in, and the processor has the
// instructions they need. mixKernels applies both, mixLevelAvailable rests on it, and bestMixLevel
// and setMixLevel walk down until a level passes. The choice sits in one atomic that starts at the
// best level.
bool processorSupports(MixLevel level) {
#if QUORVEL_X86_VECTORS
  // Needed because chosenLevel's initialiser gets here during static initialisation, perhaps
  // before the runtime has filled in its processor data.
  __builtin_cpu_init();
  switch (level) {
    case MixLevel::scalar: return true;
    case MixLevel::sse41: return __builtin_cpu_supports("sse4.1");
    case MixLevel::avx2: return __builtin_cpu_supports("avx2");
    case MixLevel::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("fma");
  }
  return false;
#else
  return level == MixLevel::scalar;
#endif
}

std::atomic<int> chosenLevel{static_cast<int>(bestMixLevel())};

}  // namespace

const char* mixLevelName(MixLevel level) {
  switch (level) {
    case MixLevel::scalar: return "scalar";
    case MixLevel::sse41: return "SSE4.1";
    case MixLevel::avx2: return "AVX2";
    case MixLevel::avx512: return "AVX-512";
  }
  return "?";
}

// Null for scalar too, not just for a set that is not built or not supported, so mixLevelAvailable
// tests scalar separately.
const MixKernels* mixKernels(MixLevel level) {
  const MixKernels* built = nullptr;
  switch (level) {
    case MixLevel::scalar: return nullptr;
    case MixLevel::sse41: built = mixKernelsSse41; break;
    case MixLevel::avx2: built = mixKernelsAvx2; break;
    case MixLevel::avx512: built = mixKernelsAvx512; break;
  }
  return built != nullptr && processorSupports(level) ? built : nullptr;
}

bool mixLevelAvailable(MixLevel level) { return level == MixLevel::scalar || mixKernels(level) != nullptr; }

MixLevel bestMixLevel() {
  for (int level = mixLevelCount - 1; level > 0; --level)
    if (mixLevelAvailable(static_cast<MixLevel>(level))) return static_cast<MixLevel>(level);
  return MixLevel::scalar;
}

void setMixLevel(MixLevel level) {
  // A request is only ever lowered: avx512 on a processor that stops at AVX2 tries the next level
  // down, and 0 is taken unchecked.
  int l = static_cast<int>(level);
  while (l > 0 && !mixLevelAvailable(static_cast<MixLevel>(l))) --l;
  chosenLevel.store(l, std::memory_order_relaxed);
}

MixLevel currentMixLevel() { return static_cast<MixLevel>(chosenLevel.load(std::memory_order_relaxed)); }
