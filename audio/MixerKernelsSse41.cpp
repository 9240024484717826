// MixerKernelsSse41.cpp -- the mixer's loops for SSE4.1: two doubles (one frame) a vector.
// SPDX-License-Identifier: MIT
#include "audio/MixerKernels.h"

#if QUORVEL_X86_VECTORS && defined(__SSE4_1__)
#include <immintrin.h>

#include <cstring>

// Supplies the shared loop body with the same helper names as the wider levels, here over 128-bit
// registers, so one vector is one left and right pair. Integer data fills only part of a register,
// so loads and stores of sums and samples are sized to touch just that frame. The helpers must
// precede the two includes that build the kernels table, whose address is exported.
int32_t nextLayerRandom();

namespace {

using VD = __m128d;
using VM = __m128d;
constexpr int NL = 2;

inline VD vset1(double x) { return _mm_set1_pd(x); }
inline VD vpair(double l, double r) { return _mm_set_pd(r, l); }
inline VD vload(const double* p) { return _mm_loadu_pd(p); }
inline void vstore(double* p, VD x) { _mm_storeu_pd(p, x); }
// memcpy allows any alignment and breaks no aliasing rule; the upper 96 bits become zero.
inline __m128i load32(const void* p) {
  int32_t bits;
  std::memcpy(&bits, p, sizeof bits);
  return _mm_cvtsi32_si128(bits);
}
inline VD vload16(const int16_t* p) { return _mm_cvtepi32_pd(_mm_cvtepi16_epi32(load32(p))); }
inline VD vloadPair(const double* p) { return _mm_loadu_pd(p); }
using VI = __m128i;  // two sums held in the low half of a register
inline VI vloadAcc(const int32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline VI vaccumulate(VI acc, VD x) { return _mm_add_epi32(acc, _mm_cvttpd_epi32(x)); }
// Writes 8 bytes only, so the next frame's sums stay untouched.
inline void vstoreAcc(int32_t* p, VI acc) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), acc); }
inline VD vloadSums(const int32_t* p) { return _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
inline VD vadd(VD a, VD b) { return _mm_add_pd(a, b); }
inline VD vsub(VD a, VD b) { return _mm_sub_pd(a, b); }
inline VD vmul(VD a, VD b) { return _mm_mul_pd(a, b); }
inline VD vdiv(VD a, VD b) { return _mm_div_pd(a, b); }
inline VD vmin(VD a, VD b) { return _mm_min_pd(a, b); }
inline VD vmax(VD a, VD b) { return _mm_max_pd(a, b); }
inline VD vabs(VD x) { return _mm_andnot_pd(_mm_set1_pd(-0.0), x); }
inline VD vneg(VD x) { return _mm_xor_pd(x, _mm_set1_pd(-0.0)); }
inline VD vtrunc(VD x) { return _mm_round_pd(x, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
inline VD vroundToFloat(VD x) { return _mm_cvtps_pd(_mm_cvtpd_ps(x)); }
inline __m128d roundBits128(__m128d x);  // in MixerKernelBody.h
// A vector is already 128 bits wide here, so the body's 128-bit routine serves directly; it is
// declared ahead because its definition arrives with the later include.
inline VD vroundBits(VD x) { return roundBits128(x); }
inline void vaddTruncated(int32_t* sums, VD x) {
  __m128i* p = reinterpret_cast<__m128i*>(sums);
  _mm_storel_epi64(p, _mm_add_epi32(_mm_loadl_epi64(p), _mm_cvttpd_epi32(x)));
}
// Stores 4 bytes, keeping the low 16 bits of each value: 70000 becomes 4464. Sign-extending first
// keeps the pack from saturating.
inline void vstoreLow16(uint8_t* out, VD x) {
  const __m128i low = _mm_srai_epi32(_mm_slli_epi32(_mm_cvttpd_epi32(x), 16), 16);
  const int32_t bits = _mm_cvtsi128_si32(_mm_packs_epi32(low, low));
  std::memcpy(out, &bits, sizeof bits);
}
// Reads a single double and copies it to both lanes, so left and right share the frame's gain.
inline VD vgainPairs(const double* gain) { return _mm_loaddup_pd(gain); }
inline VM vless(VD a, VD b) { return _mm_cmplt_pd(a, b); }
inline VM vnonzero(VD x) { return _mm_cmpneq_pd(x, _mm_setzero_pd()); }
inline VM vand(VM a, VM b) { return _mm_and_pd(a, b); }
inline unsigned vbits(VM m) { return static_cast<unsigned>(_mm_movemask_pd(m)); }
// blendv takes the mask last and picks its second operand where the mask's sign bit is set, hence
// the swapped b and a.
inline VD vblend(VM m, VD a, VD b) { return _mm_blendv_pd(b, a, m); }  // a where m
#include "audio/MixerKernelsNoFma.h"
#include "audio/MixerKernelBody.h"

}  // namespace

const MixKernels* const mixKernelsSse41 = &kernels;
#else
const MixKernels* const mixKernelsSse41 = nullptr;
#endif
