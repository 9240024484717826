// Remainder.cpp -- remainders of a block of generator outputs.
// SPDX-License-Identifier: MIT
//
// The vector path divides by multiplying: for x < 2^31 and l = ceil(log2 d),
// m = ceil(2^(31 + l) / d) fits in 32 bits and floor(x * m / 2^(31 + l)) is
// floor(x / d) exactly (m * d exceeds 2^(31 + l) by less than 2^l, which
// cannot carry the quotient of a 31-bit x across a whole number).
#include "core/Remainder.h"

#include "core/VectorBuild.h"
#if QUORVEL_X86_VECTORS
#include <immintrin.h>
#endif

#if QUORVEL_X86_VECTORS

namespace {

// Eight remainders from the eight words at words: the even lanes' products
// directly, the odd lanes' after moving them down, each 64-bit product
// shifted right by shift.
__attribute__((target("avx2"))) inline __m256i eightRemainders(const uint32_t* words, __m256i mul,
                                                               __m128i by, __m256i divisor) {
  const __m256i x = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words)), 1);
  const __m256i qEven = _mm256_srl_epi64(_mm256_mul_epu32(x, mul), by);
  const __m256i qOdd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), mul), by);
  const __m256i q = _mm256_or_si256(qEven, _mm256_slli_epi64(qOdd, 32));
  return _mm256_sub_epi32(x, _mm256_mullo_epi32(q, divisor));
}

__attribute__((target("avx2"))) void remaindersAvx2(const uint32_t* words, int count, uint32_t d,
                                                     uint32_t multiplier, int shift,
                                                     uint32_t* out) {
  const __m256i mul = _mm256_set1_epi64x(static_cast<long long>(multiplier));
  const __m128i by = _mm_cvtsi32_si128(shift);
  const __m256i divisor = _mm256_set1_epi32(static_cast<int>(d));
  for (int i = 0; i + 8 <= count; i += 8)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), eightRemainders(words + i, mul, by, divisor));
}

// Thirty-two at a time, narrowed to bytes. The packs work within each half
// of the register, so the bytes come out in the order a0-3 b0-3 c0-3 d0-3
// a4-7 b4-7 c4-7 d4-7 (as four-byte groups), which one permutation mends.
__attribute__((target("avx2"))) void remainderBytesAvx2(const uint32_t* words, int count, uint32_t d,
                                                         uint32_t multiplier, int shift,
                                                         uint8_t* out) {
  const __m256i mul = _mm256_set1_epi64x(static_cast<long long>(multiplier));
  const __m128i by = _mm_cvtsi32_si128(shift);
  const __m256i divisor = _mm256_set1_epi32(static_cast<int>(d));
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  for (int i = 0; i + 32 <= count; i += 32) {
    const __m256i ab = _mm256_packus_epi32(eightRemainders(words + i, mul, by, divisor),
                                           eightRemainders(words + i + 8, mul, by, divisor));
    const __m256i cd = _mm256_packus_epi32(eightRemainders(words + i + 16, mul, by, divisor),
                                           eightRemainders(words + i + 24, mul, by, divisor));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(ab, cd), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), bytes);
  }
}

bool avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

}  // namespace

#endif  // QUORVEL_X86_VECTORS

DrawRemainders::DrawRemainders(uint32_t d, bool vectors) : scalar_(d), d_(d) {
  int l = 0;
  while (l < 32 && (uint64_t{1} << l) < d) ++l;
  shift_ = 31 + l;
  multiplier_ = static_cast<uint32_t>(((uint64_t{1} << shift_) + d - 1) / d);
#if QUORVEL_X86_VECTORS
  vectors_ = vectors && avx2Available();
#else
  vectors_ = false;
  (void)vectors;
#endif
}

void DrawRemainders::operator()(const uint32_t* words, int count, uint32_t* out) const {
  int i = 0;
#if QUORVEL_X86_VECTORS
  if (vectors_) {
    i = count / 8 * 8;
    remaindersAvx2(words, i, d_, multiplier_, shift_, out);
  }
#endif
  for (; i < count; ++i) out[i] = scalar_(words[i] >> 1);
}

void DrawRemainders::operator()(const uint32_t* words, int count, uint8_t* out) const {
  int i = 0;
#if QUORVEL_X86_VECTORS
  if (vectors_) {
    i = count / 32 * 32;
    remainderBytesAvx2(words, i, d_, multiplier_, shift_, out);
  }
#endif
  for (; i < count; ++i) out[i] = static_cast<uint8_t>(scalar_(words[i] >> 1));
}
