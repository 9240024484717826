// MixerKernelsAvx2.cpp -- the mixer's loops for AVX2: four doubles a vector.
// SPDX-License-Identifier: MIT
#include "audio/MixerKernels.h"

#if QUORVEL_X86_VECTORS && defined(__AVX2__)
#include <immintrin.h>

// Wraps AVX2 intrinsics in small inline helpers over the types VD, VM and VI, so that the shared
// loop body, included at the end of the namespace, can work with NL doubles at a time without
// naming an instruction set. The helpers have to come before the two includes, and the no-FMA
// header before the body. The outcome is one exported pointer to the resulting kernels table, or
// null when the file is built without AVX2.
int32_t nextLayerRandom();

namespace {

using VD = __m256d;
using VM = __m256d;
constexpr int NL = 4;

inline VD vset1(double x) { return _mm256_set1_pd(x); }
inline VD vpair(double l, double r) { return _mm256_set_pd(r, l, r, l); }
inline VD vload(const double* p) { return _mm256_loadu_pd(p); }
inline void vstore(double* p, VD x) { _mm256_storeu_pd(p, x); }
// Reads exactly 8 bytes, two stereo frames, and sign-extends before converting.
inline VD vload16(const int16_t* p) {
  return _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
inline VD vloadPair(const double* p) { return _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(p)); }
using VI = __m128i;  // four sums held in a register
inline VI vloadAcc(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline VI vaccumulate(VI acc, VD x) { return _mm_add_epi32(acc, _mm256_cvttpd_epi32(x)); }
inline void vstoreAcc(int32_t* p, VI acc) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), acc); }
inline VD vloadSums(const int32_t* p) { return _mm256_cvtepi32_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
inline VD vadd(VD a, VD b) { return _mm256_add_pd(a, b); }
inline VD vsub(VD a, VD b) { return _mm256_sub_pd(a, b); }
inline VD vmul(VD a, VD b) { return _mm256_mul_pd(a, b); }
inline VD vdiv(VD a, VD b) { return _mm256_div_pd(a, b); }
inline VD vmin(VD a, VD b) { return _mm256_min_pd(a, b); }
inline VD vmax(VD a, VD b) { return _mm256_max_pd(a, b); }
inline VD vabs(VD x) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), x); }
inline VD vneg(VD x) { return _mm256_xor_pd(x, _mm256_set1_pd(-0.0)); }
inline VD vtrunc(VD x) { return _mm256_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
inline VD vroundToFloat(VD x) { return _mm256_cvtps_pd(_mm256_cvtpd_ps(x)); }
// Drops the 29 fraction bits a float lacks. Adding 0x0FFFFFFF plus the lowest kept bit rounds ties
// to even: dropped bits of 0x10000000 reach 0x1FFFFFFF without a carry when that bit is 0, and
// carry when it is 1. Holds only for zero and values within float's normal range.
inline VD vroundBits(VD x) {
  const __m256i b = _mm256_castpd_si256(x);
  const __m256i even = _mm256_and_si256(_mm256_srli_epi64(b, 29), _mm256_set1_epi64x(1));
  const __m256i up = _mm256_add_epi64(_mm256_add_epi64(b, _mm256_set1_epi64x(0x0FFFFFFF)), even);
  return _mm256_castsi256_pd(_mm256_and_si256(up, _mm256_set1_epi64x(~0x1FFFFFFFLL)));
}
inline void vaddTruncated(int32_t* sums, VD x) {
  __m128i* p = reinterpret_cast<__m128i*>(sums);
  _mm_storeu_si128(p, _mm_add_epi32(_mm_loadu_si128(p), _mm256_cvttpd_epi32(x)));
}
inline void vstoreLow16(uint8_t* out, VD x) {
  // The shift pair sign-extends the low 16 bits, so the pack never saturates: 40000 is stored as
  // -25536, not 32767.
  const __m128i low = _mm_srai_epi32(_mm_slli_epi32(_mm256_cvttpd_epi32(x), 16), 16);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(low, low));
}
inline VD vgainPairs(const double* gain) {
  // The cast leaves the upper half undefined; the selector reads only elements 0 and 1.
  return _mm256_permute4x64_pd(_mm256_castpd128_pd256(_mm_loadu_pd(gain)), 0x50);  // 0, 0, 1, 1
}
inline VM vless(VD a, VD b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
// The unordered compare counts NaN as nonzero; -0.0 counts as zero.
inline VM vnonzero(VD x) { return _mm256_cmp_pd(x, _mm256_setzero_pd(), _CMP_NEQ_UQ); }
inline VM vand(VM a, VM b) { return _mm256_and_pd(a, b); }
inline unsigned vbits(VM m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }
inline VD vblend(VM m, VD a, VD b) { return _mm256_blendv_pd(b, a, m); }  // a where m
#include "audio/MixerKernelsNoFma.h"
#include "audio/MixerKernelBody.h"

}  // namespace

const MixKernels* const mixKernelsAvx2 = &kernels;
#else
const MixKernels* const mixKernelsAvx2 = nullptr;
#endif
