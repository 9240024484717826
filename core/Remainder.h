// Remainder.h -- x mod d by two multiplications instead of a division, for
// SPDX-License-Identifier: MIT
// a divisor that stays the same over many numbers. Exact for every 32-bit x
// and every d >= 1. Also the same for a whole block of generator words at
// once, with vectors where the machine has them.
#pragma once

#include <cstdint>

class RemainderBy {
 public:
  explicit RemainderBy(uint32_t d) : d_(d), m_(UINT64_MAX / d + 1) {}
#ifdef __SIZEOF_INT128__
  // The low 64 bits of x * m hold the fraction x / d to 64 bits; times d
  // its integer part is the remainder.
  uint32_t operator()(uint32_t x) const {
    const uint64_t fraction = m_ * x;
    return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * d_) >> 64);
  }
#else
  uint32_t operator()(uint32_t x) const { return x % d_; }
#endif

 private:
  uint32_t d_;
  uint64_t m_;
};

// The remainders by d of the generator's outputs (each raw word >> 1), a
// run of words at a time, with vectors where the machine has them; prepared
// once for a divisor d >= 1. vectors = false gives the word-at-a-time loop
// the vector path must match.
class DrawRemainders {
 public:
  explicit DrawRemainders(uint32_t d, bool vectors = true);
  // out[i] = (words[i] >> 1) % d for i < count.
  void operator()(const uint32_t* words, int count, uint32_t* out) const;
  // The same as bytes, for d <= 256: a quarter of the memory to walk.
  void operator()(const uint32_t* words, int count, uint8_t* out) const;

 private:
  RemainderBy scalar_;
  [[maybe_unused]] uint32_t d_;  // read only by the vector path
  uint32_t multiplier_;  // ceil(2^shift / d)
  int shift_;            // 31 + ceil(log2 d)
  bool vectors_;
};
