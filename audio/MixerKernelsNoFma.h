// MixerKernelsNoFma.h -- the loop helpers of a kernel level without fused
// SPDX-License-Identifier: MIT
// multiply-adds (SSE4.1 and AVX2), included by those level files inside
// their namespace after their vadd and vmul, before MixerKernelBody.h.
#pragma once

// a x b + c in two steps: only ever used where a x b is exact, so that it is
// the fused result too.
constexpr bool hasFusedMultiplyAdd = false;
inline VD vmuladdExact(VD a, VD b, VD c) { return vadd(vmul(a, b), c); }
inline __m128d muladd128(__m128d a, __m128d b, __m128d c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
inline __m128d less128(__m128d a, __m128d b) { return _mm_cmplt_pd(a, b); }
inline __m128d select128(__m128d m, __m128d a, __m128d b) { return _mm_blendv_pd(b, a, m); }  // a where m
