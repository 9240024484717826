// MixerKernelsAvx512.cpp -- the mixer's loops for AVX-512 (F, BW, VL, DQ, with FMA): eight doubles a vector.
// SPDX-License-Identifier: MIT
#include "audio/MixerKernels.h"

#if QUORVEL_X86_VECTORS && defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VL__) && \
    defined(__AVX512DQ__) && defined(__FMA__)
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12's own AVX-512 intrinsics start from a deliberately undefined vector,
// which its flow analysis reports as (maybe) uninitialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif
#include <immintrin.h>

int32_t nextLayerRandom();

namespace {

using VD = __m512d;
using VM = __mmask8;
constexpr int NL = 8;

inline VD vset1(double x) { return _mm512_set1_pd(x); }
inline VD vpair(double l, double r) { return _mm512_set_pd(r, l, r, l, r, l, r, l); }
inline VD vload(const double* p) { return _mm512_loadu_pd(p); }
inline void vstore(double* p, VD x) { _mm512_storeu_pd(p, x); }
inline VD vload16(const int16_t* p) {
  return _mm512_cvtepi64_pd(_mm512_cvtepi16_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
}
inline VD vloadPair(const double* p) { return _mm512_broadcast_f64x2(_mm_loadu_pd(p)); }
// Sums held in registers as 64-bit integers: a truncated value is added with
// one conversion and one addition, and the sums (which never leave 32 bits)
// narrow back once at the end.
using VI = __m512i;
inline VI vloadAcc(const int32_t* p) {
  return _mm512_cvtepi32_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}
inline VI vaccumulate(VI acc, VD x) { return _mm512_add_epi64(acc, _mm512_cvttpd_epi64(x)); }
inline void vstoreAcc(int32_t* p, VI acc) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_cvtepi64_epi32(acc));
}
inline VD vloadSums(const int32_t* p) {
  return _mm512_cvtepi32_pd(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)));
}
inline VD vsub(VD a, VD b) { return _mm512_sub_pd(a, b); }
inline VD vmul(VD a, VD b) { return _mm512_mul_pd(a, b); }
inline VD vdiv(VD a, VD b) { return _mm512_div_pd(a, b); }
inline VD vmin(VD a, VD b) { return _mm512_min_pd(a, b); }
inline VD vmax(VD a, VD b) { return _mm512_max_pd(a, b); }
inline VD vabs(VD x) {
  return _mm512_castsi512_pd(_mm512_and_si512(_mm512_castpd_si512(x), _mm512_set1_epi64(0x7FFFFFFFFFFFFFFF)));
}
inline VD vneg(VD x) {
  return _mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(x), _mm512_set1_epi64(INT64_MIN)));
}
inline VD vtrunc(VD x) { return _mm512_roundscale_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
inline VD vroundToFloat(VD x) { return _mm512_cvtps_pd(_mm512_cvtpd_ps(x)); }
inline VD vroundBits(VD x) {
  const __m512i b = _mm512_castpd_si512(x);
  const __m512i even = _mm512_and_si512(_mm512_srli_epi64(b, 29), _mm512_set1_epi64(1));
  const __m512i up = _mm512_add_epi64(_mm512_add_epi64(b, _mm512_set1_epi64(0x0FFFFFFF)), even);
  return _mm512_castsi512_pd(_mm512_and_si512(up, _mm512_set1_epi64(~0x1FFFFFFFLL)));
}
inline void vaddTruncated(int32_t* sums, VD x) {
  __m256i* p = reinterpret_cast<__m256i*>(sums);
  _mm256_storeu_si256(p, _mm256_add_epi32(_mm256_loadu_si256(p), _mm512_cvttpd_epi32(x)));
}
inline void vstoreLow16(uint8_t* out, VD x) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_cvtepi32_epi16(_mm512_cvttpd_epi32(x)));
}
// gain[0], gain[0], gain[1], gain[1], ...: one gain for both channels of a frame.
inline VD vgainPairs(const double* gain) {
  return _mm512_permutexvar_pd(_mm512_set_epi64(3, 3, 2, 2, 1, 1, 0, 0), _mm512_castpd256_pd512(_mm256_loadu_pd(gain)));
}
inline VM vless(VD a, VD b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
inline VM vnonzero(VD x) { return _mm512_cmp_pd_mask(x, _mm512_setzero_pd(), _CMP_NEQ_UQ); }
inline VM vand(VM a, VM b) { return static_cast<VM>(a & b); }
inline unsigned vbits(VM m) { return m; }
inline VD vblend(VM m, VD a, VD b) { return _mm512_mask_blend_pd(m, b, a); }  // a where m
// Fused multiply-adds, written out where the body asks for them (the file is
// built without contraction, so nowhere else).
constexpr bool hasFusedMultiplyAdd = true;
inline VD vmuladdExact(VD a, VD b, VD c) { return _mm512_fmadd_pd(a, b, c); }
inline __m128d muladd128(__m128d a, __m128d b, __m128d c) { return _mm_fmadd_pd(a, b, c); }
inline __mmask8 less128(__m128d a, __m128d b) { return _mm_cmp_pd_mask(a, b, _CMP_LT_OQ); }
inline __m128d select128(__mmask8 m, __m128d a, __m128d b) { return _mm_mask_blend_pd(m, b, a); }  // a where m

#include "audio/MixerKernelBody.h"

}  // namespace

const MixKernels* const mixKernelsAvx512 = &kernels;
#else
const MixKernels* const mixKernelsAvx512 = nullptr;
#endif
