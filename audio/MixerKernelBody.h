// MixerKernelBody.h -- the mixer's loops written once over a vector of NL doubles.
// SPDX-License-Identifier: MIT
//
// Included inside an unnamed namespace by each kernel file, after that file
// has defined its vector type VD, NL and the primitives used below (each a
// single instruction or two of its instruction set). Nothing here may be
// shared between the kernel files: each is built for its own processor.
// Every operation is the scalar mixer's double operation in the same order,
// so each value comes out bit for bit the same; the tails that do not fill a
// vector use the same arithmetic one value at a time. Masks are of type VM.

// The mixing constants come from audio/MixerConstants.h, as the scalar mixer's do.
constexpr double ceiling = limiterCeiling;

inline double clamp16(double x) { return x < -32768.0 ? -32768.0 : (x > 32767.0 ? 32767.0 : x); }
inline int32_t truncate(double x) { return static_cast<int32_t>(x); }
inline int16_t value(const StereoFrame* src, int i) { return i % 2 ? src[i / 2].right : src[i / 2].left; }
inline const int16_t* values(const StereoFrame* src) { return reinterpret_cast<const int16_t*>(src); }

void addScaled(int32_t* sums, const StereoFrame* src, int frames, double scaleLeft, double scaleRight,
               double volume, bool mayClip) {
  const int n = 2 * frames;
  const VD scale = vpair(scaleLeft, scaleRight);
  const VD low = vset1(-32768.0), high = vset1(32767.0), gain = vset1(volume);
  int i = 0;
  if (scaleLeft == 1.0 && scaleRight == 1.0) {
    // Unpanned (and the sequence): clamp16(value x 1) is the value itself, a whole number.
    for (; i + 2 * NL <= n; i += 2 * NL) {
      vaddTruncated(sums + i, vmul(vload16(values(src) + i), gain));
      vaddTruncated(sums + i + NL, vmul(vload16(values(src) + i + NL), gain));
    }
  } else if (mayClip) {
    for (; i + 2 * NL <= n; i += 2 * NL) {
      const VD a = vtrunc(vmin(vmax(vmul(vload16(values(src) + i), scale), low), high));
      const VD b = vtrunc(vmin(vmax(vmul(vload16(values(src) + i + NL), scale), low), high));
      vaddTruncated(sums + i, vmul(a, gain));
      vaddTruncated(sums + i + NL, vmul(b, gain));
    }
  } else {
    for (; i + 2 * NL <= n; i += 2 * NL) {
      const VD a = vtrunc(vmul(vload16(values(src) + i), scale));
      const VD b = vtrunc(vmul(vload16(values(src) + i + NL), scale));
      vaddTruncated(sums + i, vmul(a, gain));
      vaddTruncated(sums + i + NL, vmul(b, gain));
    }
  }
  for (; i < n; ++i) {
    const double x = clamp16(value(src, i) * (i % 2 ? scaleRight : scaleLeft));
    sums[i] += truncate(static_cast<double>(truncate(x)) * volume);
  }
}

// How far ahead of the frames being mixed a source's frames are fetched.
constexpr int fetchAheadBytes = 256;
inline void fetchAhead(const int16_t* values) {
  __builtin_prefetch(reinterpret_cast<const char*>(values) + fetchAheadBytes);
}

// The voices a few vectors of sums at a time (addVoices in MixerKernels.h).
// Unpanned, value x 1 is the value; panned, the clamp only where asked.
constexpr int voiceBlock = 4 * NL;
template <VoiceKind kind>
void addVoicesOf(int32_t* sums, const VoiceRun* runs, int count, int frames) {
  const int n = 2 * frames;
  const VD low = vset1(-32768.0), high = vset1(32767.0);
  int i = 0;
  for (; i + voiceBlock <= n; i += voiceBlock) {
    VI acc[4];
    for (int j = 0; j < 4; ++j) acc[j] = vloadAcc(sums + i + j * NL);
    for (int v = 0; v < count; ++v) {
      const VoiceRun& run = runs[v];
      const int16_t* x = values(run.src) + i;
      fetchAhead(x);
      const VD gain = vset1(run.volume);
      const VD scale = vloadPair(run.scale);
      for (int j = 0; j < 4; ++j) {
        VD a = vload16(x + j * NL);
        if (kind != VoiceKind::unpanned) {
          a = vmul(a, scale);
          if (kind == VoiceKind::clamped) a = vmin(vmax(a, low), high);
          a = vtrunc(a);
        }
        acc[j] = vaccumulate(acc[j], vmul(a, gain));
      }
    }
    for (int j = 0; j < 4; ++j) vstoreAcc(sums + i + j * NL, acc[j]);
  }
  if (i == n) return;
  for (int v = 0; v < count; ++v)
    addScaled(sums + i, runs[v].src + i / 2, (n - i) / 2, runs[v].scale[0], runs[v].scale[1], runs[v].volume,
              kind == VoiceKind::clamped);
}

void addVoices(int32_t* sums, const VoiceRun* runs, int count, int frames, VoiceKind kind) {
  switch (kind) {
    case VoiceKind::unpanned: addVoicesOf<VoiceKind::unpanned>(sums, runs, count, frames); break;
    case VoiceKind::panned: addVoicesOf<VoiceKind::panned>(sums, runs, count, frames); break;
    case VoiceKind::clamped: addVoicesOf<VoiceKind::clamped>(sums, runs, count, frames); break;
  }
}

void addLayer(int32_t* sums, const StereoFrame* src, int frames, const double* gain) {
  const int n = 2 * frames;
  const VD scale = vset1(layerScale);
  int i = 0;
  for (; i + 2 * NL <= n; i += 2 * NL) {
    const VD a = vtrunc(vmul(vload16(values(src) + i), scale));
    const VD b = vtrunc(vmul(vload16(values(src) + i + NL), scale));
    vaddTruncated(sums + i, vmul(vgainPairs(gain + i / 2), a));
    vaddTruncated(sums + i + NL, vmul(vgainPairs(gain + (i + NL) / 2), b));
  }
  for (; i < n; ++i) sums[i] += truncate(gain[i / 2] * truncate(value(src, i) * layerScale));
}

// The per-frame steps inlined into their loops, so that the gains stay in
// registers from one frame to the next.
#define ALWAYS_INLINE inline __attribute__((always_inline))

constexpr int layerVectors = (layerCount + NL - 1) / NL;
// The loops over the layer vectors unrolled, so that the gains stay in registers.
#if defined(__clang__)
#define UNROLL_LAYERS _Pragma("unroll")
#else
#define UNROLL_LAYERS _Pragma("GCC unroll 8")
#endif

// x rounded on its bits to float's precision (see roundToFloat), two doubles.
// (The constant is added to the bits beside the shift, not after it, which
// keeps the chain of dependent steps one operation shorter.)
inline __m128d roundBits128(__m128d x) {
  const __m128i b = _mm_castpd_si128(x);
  const __m128i even = _mm_and_si128(_mm_srli_epi64(b, 29), _mm_set1_epi64x(1));
  const __m128i up = _mm_add_epi64(_mm_add_epi64(b, _mm_set1_epi64x(0x0FFFFFFF)), even);
  return _mm_castsi128_pd(_mm_and_si128(up, _mm_set1_epi64x(~0x1FFFFFFFLL)));
}

// float(x) as a double, for the serial recursions. Rounding the bits (to
// nearest, ties to even, at the 24th bit of the significand) takes a few
// integer operations where the two conversions take some fourteen cycles on
// the chain of dependent steps; it gives float(x) exactly for 0 and for
// every x within float's normal range (|x| >= 2^-126). exact: the conversions.
template <bool exact>
ALWAYS_INLINE VD roundToFloat(VD x) {
  return exact ? vroundToFloat(x) : vroundBits(x);
}
template <bool exact>
ALWAYS_INLINE __m128d roundToFloat128(__m128d x) {
  return exact ? _mm_cvtps_pd(_mm_cvtpd_ps(x)) : roundBits128(x);
}

// Whether a call's recursions must round with the conversions. A layer's
// distance to its target is 0, at least 2^-54 (a target of 0.75 or more
// and a gain near it, whose difference is exact), or the gain itself (a
// target of 0); the limiter's new gain lies between its gain and a target of
// 0.75 or more; and in one call no gain shrinks by more than a few percent.
// So gains of 0 or of at least 2^-100 at the start keep every rounded value
// in float's normal range for the whole call; anything else (a layer faded
// out for minutes, a NaN) takes the conversions.
inline bool outOfRange(double gain) {
  const double g = gain < 0 ? -gain : gain;
  return g != 0.0 && !(g >= 0x1p-100);
}
inline bool needsExactRounding(const LayerStep* step, const float* limiterGain) {
  if (limiterGain != nullptr && (outOfRange(limiterGain[0]) || outOfRange(limiterGain[1]) ||
                                 limiterGain[0] == 0.0f || limiterGain[1] == 0.0f))
    return true;
  if (step != nullptr)
    for (int i = 0; i < layerLanes; ++i)
      if (outOfRange(step->gain[i])) return true;
  return false;
}

// The layer gains in registers while they are stepped.
struct LayerLanes {
  VD gain[layerVectors], target[layerVectors], rate[layerVectors];
  VM mayDraw[layerVectors], fadesOut[layerVectors];
  int lanes;
};

inline void loadLanes(const LayerStep& step, LayerLanes& s) {
  for (int g = 0; g < layerVectors; ++g) {
    double on[NL], draws[NL], fades[NL];
    for (int j = 0; j < NL; ++j) {
      on[j] = step.steps[g * NL + j] ? -1.0 : 0.0;  // all bits set: a mask
      draws[j] = step.mayDraw[g * NL + j] ? -1.0 : 0.0;
      fades[j] = step.fadesOut[g * NL + j] ? -1.0 : 0.0;
    }
    s.gain[g] = vload(step.gain + g * NL);
    s.target[g] = vload(step.target + g * NL);
    // A layer that is not mixed steps by 0: its gain stays as it is.
    s.rate[g] = vblend(vnonzero(vload(on)), vset1(gainStep), vset1(0.0));
    s.mayDraw[g] = vnonzero(vload(draws));
    s.fadesOut[g] = vnonzero(vload(fades));
  }
  s.lanes = step.lanes;
}

inline void storeLanes(const LayerLanes& s, LayerStep& step) {
  for (int g = 0; g < layerVectors; ++g) {
    vstore(step.gain + g * NL, s.gain[g]);
    vstore(step.target + g * NL, s.target[g]);
  }
}

// One frame's step of every layer gain: gainAt[i][k] receives layer i's gain
// before it. first: the first frame of a call, where a fading layer's target
// drops to 0 (and stays there, as such a layer draws none).
template <bool exact>
ALWAYS_INLINE void stepLayerFrame(LayerLanes& s, double (*gainAt)[layerGainRow], int k, bool first) {
  double before[layerVectors * NL];
  UNROLL_LAYERS
  for (int g = 0; g < layerVectors; ++g) vstore(before + g * NL, s.gain[g]);
  UNROLL_LAYERS
  for (int i = 0; i < layerCount; ++i) gainAt[i][k] = before[i];
  unsigned drew = 0;
  VM draws[layerVectors];
  const VD near = vset1(targetReached), farBelow = vset1(-targetReached);
  UNROLL_LAYERS
  for (int g = 0; g < layerVectors; ++g) {
    const VD d = roundToFloat<exact>(vsub(s.target[g], s.gain[g]));
    // d and the rate are floats, so their product is exact in double and
    // the fused multiply-add rounds once, as the addition alone does.
    s.gain[g] = vmuladdExact(d, s.rate[g], s.gain[g]);
    if (first) s.target[g] = vblend(s.fadesOut[g], vset1(0.0), s.target[g]);
    draws[g] = vand(s.mayDraw[g], vand(vless(d, near), vless(farBelow, d)));
    drew |= vbits(draws[g]);
  }
  if (drew == 0) return;
  // Rare: some layer has reached its target. The draws go layer by layer.
  double all[layerVectors * NL];
  bool reached[layerVectors * NL];
  UNROLL_LAYERS
  for (int g = 0; g < layerVectors; ++g) {
    vstore(all + g * NL, s.target[g]);
    const unsigned bits = vbits(draws[g]);
    for (int j = 0; j < NL; ++j) reached[g * NL + j] = (bits >> j) & 1u;
  }
  for (int i = 0; i < s.lanes; ++i)
    if (reached[i]) all[i] = 0.75f + static_cast<float>(nextLayerRandom()) / 128.0f;
  UNROLL_LAYERS
  for (int g = 0; g < layerVectors; ++g) s.target[g] = vload(all + g * NL);
}

template <bool exact>
void stepLayersRounding(LayerStep& step, double (*gainAt)[layerGainRow], int frames) {
  LayerLanes s;
  loadLanes(step, s);
  for (int k = 0; k < frames; ++k) stepLayerFrame<exact>(s, gainAt, k, k == 0);
  storeLanes(s, step);
}

void stepLayers(LayerStep& step, double (*gainAt)[layerGainRow], int frames) {
  if (needsExactRounding(&step, nullptr)) {
    stepLayersRounding<true>(step, gainAt, frames);
  } else {
    stepLayersRounding<false>(step, gainAt, frames);
  }
}

// One frame of the limiter's gain recursion, as two doubles (left, right)
// holding float values: a loud sum (ask negated) sets g = min(g, -ask);
// otherwise g = float(g + (ask - g) x 0.01).
//
// fused: ask holds t x 0.01 in place of the target t, and the recovery is
// float(g x 0.99 + t x 0.01) in one fused multiply-add. That is the same
// real number as g + (t - g) x 0.01, rounded once; the two-step form also
// rounds only once where t - g and (t - g) x 0.01 are exact, which holds
// for every gain in [2^-6, 2) (t - g then needs at most 29 bits, the rate 23;
// and 0.99 = 1 - 0.01 and t x 0.01 are exact). limit takes this form only
// when every gain of the call stays in that range.
constexpr double limiterKeep = 1.0 - limiterRecovery;
template <bool exact, bool fused>
ALWAYS_INLINE __m128d limiterFrame(__m128d g, const double* ask) {
  const __m128d rate = _mm_set1_pd(limiterRecovery), zero = _mm_setzero_pd();
  const __m128d a = _mm_loadu_pd(ask);
  const __m128d dropped = _mm_min_pd(g, _mm_sub_pd(zero, a));
  const __m128d y = fused ? muladd128(g, _mm_set1_pd(limiterKeep), a) : _mm_add_pd(g, _mm_mul_pd(_mm_sub_pd(a, g), rate));
  const __m128d recovered = roundToFloat128<exact>(y);
  return select128(less128(a, zero), dropped, recovered);
}

// The limiter's gains over frames frames, and the layer steps of ahead.
template <bool exact, bool fused>
void limiterGains(const double* ask, double* gains, int frames, float* gainOut, LayerStep* ahead,
                  double (*gainAt)[layerGainRow], int aheadFrames) {
  __m128d g = _mm_set_pd(gainOut[1], gainOut[0]);
  int k = 0;
  if (ahead != nullptr) {
    LayerLanes lanes{};
    loadLanes(*ahead, lanes);
    for (; k < aheadFrames; ++k) {
      g = limiterFrame<exact, fused>(g, ask + 2 * k);
      _mm_storeu_pd(gains + 2 * k, g);
      stepLayerFrame<exact>(lanes, gainAt, k, k == 0);
    }
    storeLanes(lanes, *ahead);
  }
  for (; k < frames; ++k) {
    g = limiterFrame<exact, fused>(g, ask + 2 * k);
    _mm_storeu_pd(gains + 2 * k, g);
  }
  double last[2];
  _mm_storeu_pd(last, g);
  gainOut[0] = static_cast<float>(last[0]);
  gainOut[1] = static_cast<float>(last[1]);
}

inline bool inFusedRange(float gain) { return gain >= 0x1p-6f && gain < 2.0f; }

void limit(const int32_t* sums, int frames, float* gainOut, uint8_t* out, LayerStep* ahead,
           double (*gainAt)[layerGainRow], int aheadFrames) {
  const int n = 2 * frames;
  // First, a vector at a time, what each sum asks of the gain: for a loud sum
  // (above the ceiling) float(16383 / m), stored negated; otherwise the
  // recovery target t = float(1 - (max(m / 16383, 0.5) - 0.5) x 0.5).
  // The loudest sum bounds how far the gains can drop in this call (see
  // limiterFrame): 16383 / m stays at 2^-6 or above up to m = 64 x 16383.
  // fusedAsk: the same asks with t x 0.01 in place of each target t.
  double ask[2 * mixChunkFrames], fusedAsk[2 * mixChunkFrames];
  const VD bound = vset1(ceiling), half = vset1(0.5), one = vset1(1.0), rate = vset1(limiterRecovery);
  VD loudest = vset1(0.0);
  int i = 0;
  for (; i + NL <= n; i += NL) {
    const VD m = vabs(vloadSums(sums + i));
    loudest = vmax(loudest, m);
    const VM loud = vless(bound, m);
    const VD q = vdiv(vblend(loud, bound, m), vblend(loud, m, bound));
    const VD t = vroundToFloat(vsub(one, vmul(vsub(vmax(q, half), half), half)));
    const VD dropTo = vneg(vroundToFloat(q));
    vstore(ask + i, vblend(loud, dropTo, t));
    vstore(fusedAsk + i, vblend(loud, dropTo, vmul(t, rate)));
  }
  double peak[NL];
  vstore(peak, loudest);
  double loudestSum = 0.0;
  for (int j = 0; j < NL; ++j) loudestSum = peak[j] > loudestSum ? peak[j] : loudestSum;
  for (; i < n; ++i) {
    const int32_t s = sums[i];
    const double m = s < 0 ? -static_cast<double>(s) : static_cast<double>(s);
    loudestSum = m > loudestSum ? m : loudestSum;
    const bool loud = m > ceiling;
    const double q = (loud ? ceiling : m) / (loud ? m : ceiling);
    const double x = q > 0.5 ? q : 0.5;
    const double t = static_cast<double>(static_cast<float>(1.0 - (x - 0.5) * 0.5));
    ask[i] = loud ? -static_cast<double>(static_cast<float>(q)) : t;
    fusedAsk[i] = loud ? ask[i] : t * limiterRecovery;
  }
  // Then the gains, frame after frame, both channels at once: the only part
  // that depends on the frame before. Each step waits for the one before, so
  // the layer gains of the next frames, just as serial and independent of
  // these, are stepped in the same loop and the two recursions overlap.
  double gains[2 * mixChunkFrames];
  if (needsExactRounding(ahead, gainOut)) {
    limiterGains<true, false>(ask, gains, frames, gainOut, ahead, gainAt, aheadFrames);
  } else if (hasFusedMultiplyAdd && inFusedRange(gainOut[0]) && inFusedRange(gainOut[1]) && loudestSum <= 64.0 * ceiling) {
    limiterGains<false, true>(fusedAsk, gains, frames, gainOut, ahead, gainAt, aheadFrames);
  } else {
    limiterGains<false, false>(ask, gains, frames, gainOut, ahead, gainAt, aheadFrames);
  }
  // And the output samples, a vector at a time.
  i = 0;
  for (; i + NL <= n; i += NL) vstoreLow16(out + 2 * i, vmul(vloadSums(sums + i), vload(gains + i)));
  for (; i < n; ++i) {
    const uint16_t bits = static_cast<uint16_t>(static_cast<int16_t>(truncate(sums[i] * gains[i])));
    out[2 * i] = static_cast<uint8_t>(bits & 0xFF);
    out[2 * i + 1] = static_cast<uint8_t>(bits >> 8);
  }
}

const MixKernels kernels = {addScaled, addVoices, addLayer, stepLayers, limit};
