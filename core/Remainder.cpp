// Remainder.cpp -- remainders of a block of generator outputs.
//
// The vector path divides by multiplying: for x < 2^31 and l = ceil(log2 d),
// m = ceil(2^(31 + l) / d) fits in 32 bits and floor(x * m / 2^(31 + l)) is
// floor(x / d) exactly (m * d exceeds 2^(31 + l) by less than 2^l, which
// cannot carry the quotient of a 31-bit x across a whole number).
#include "core/Remainder.h"

#if (defined(__x86_64__) || defined(__i386__)) && !defined(__EMSCRIPTEN__)
#define QUORVEL_X86_VECTORS 1
#include <immintrin.h>
#endif

void remaindersOfDrawsScalar(const uint32_t* words, int count, uint32_t d, uint32_t* out) {
  const RemainderBy by(d);
  for (int i = 0; i < count; ++i) out[i] = by(words[i] >> 1);
}

#ifdef QUORVEL_X86_VECTORS

namespace {

// Eight words at a time: the even lanes' products directly, the odd lanes'
// after moving them down, each 64-bit product shifted by 31 + l.
__attribute__((target("avx2"))) void remaindersAvx2(const uint32_t* words, int count, uint32_t d,
                                                     uint32_t* out) {
  int l = 0;
  while (l < 32 && (uint64_t{1} << l) < d) ++l;
  const uint64_t m = ((uint64_t{1} << (31 + l)) + d - 1) / d;
  const __m256i mul = _mm256_set1_epi64x(static_cast<long long>(m));
  const __m128i shift = _mm_cvtsi32_si128(31 + l);
  const __m256i divisor = _mm256_set1_epi32(static_cast<int>(d));
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i x = _mm256_srli_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + i)), 1);
    const __m256i qEven = _mm256_srl_epi64(_mm256_mul_epu32(x, mul), shift);
    const __m256i qOdd = _mm256_srl_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), mul), shift);
    const __m256i q = _mm256_or_si256(qEven, _mm256_slli_epi64(qOdd, 32));
    const __m256i r = _mm256_sub_epi32(x, _mm256_mullo_epi32(q, divisor));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), r);
  }
  remaindersOfDrawsScalar(words + i, count - i, d, out + i);
}

bool avx2Available() {
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
}

}  // namespace

#endif  // QUORVEL_X86_VECTORS

void remaindersOfDraws(const uint32_t* words, int count, uint32_t d, uint32_t* out) {
#ifdef QUORVEL_X86_VECTORS
  if (avx2Available()) {
    remaindersAvx2(words, count, d, out);
    return;
  }
#endif
  remaindersOfDrawsScalar(words, count, d, out);
}
