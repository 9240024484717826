// Remainder.h -- x mod d by two multiplications instead of a division, for
// SPDX-License-Identifier: MIT
// a divisor that stays the same over many numbers. Exact for every 32-bit x
// and every d >= 1.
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
