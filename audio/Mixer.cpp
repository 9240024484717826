// Mixer.cpp -- the device thread's side of the audio (AudioThreads.h): mixing the
// SPDX-License-Identifier: MIT
// voices, music layers and level sequence into each buffer the device asks for.
#include "audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "audio/MixerConstants.h"
#include "core/CoreState.h"
#include "core/CpuClones.h"

const int32_t musicLayerIds[musicLayerCount] = {
    sampleMusic1, sampleMusic2, sampleMusic3, sampleMusic4, sampleMusic5,
    sampleMusic6, sampleMusic7, sampleMusic8, sampleMusic9,
};

const int32_t levelSequenceIds[levelSequenceLength] = {
    sampleMog0, sampleMog1, sampleMog2, sampleMog3, sampleMog4, sampleMog5, sampleMog6,
    sampleMog7, sampleMog8, sampleMog9, sampleMogA, sampleMogB, sampleMogC, sampleMogD,
    sampleMogE, sampleMogF, sampleMogG, sampleMogH, sampleMogX,
};

namespace {

// The sums are 32-bit (16-bit sums would wrap around on every loud moment
// and turn it into full-scale noise): 32 voices, 9 layers and one piece give 42 terms per channel. A voice
// term is at most 32768 x |volume| (the game's volumes are 0.03 to 0.4);
// with |volume| capped at 512 every term stays within 2^24 and their sum far
// inside 2^31, so no addition can overflow, whatever a caller passes.
constexpr double maxVolume = 512.0;

// Output frames mixed per step, so the sums live on the stack (2 KiB).
constexpr int chunkFrames = 256;

// A real value stored into an integer is truncated toward zero.
inline int32_t truncate(double x) { return static_cast<int32_t>(x); }
// A value narrowed to 16 bits keeps its low 16 bits, as two's complement (GCC and Clang
// define the narrowing conversion as modulo 2^16).
inline int16_t low16(int32_t x) { return static_cast<int16_t>(x); }
// The pan law can scale a loud frame past 16 bits (by up to 1.4); the panned
// value stops at full scale instead of wrapping around to the opposite sign,
// which would be a click. Wherever it fits, this is low16(truncate(x)).
// (Clamped as a double, which vectorises on every x86-64, then truncated.)
inline int16_t panned16(double x) {
  return static_cast<int16_t>(truncate(std::min(std::max(x, -32768.0), 32767.0)));
}

// The pan law for one voice, worked out once: both factors are the same for
// every frame of it.
struct PanScales {
  bool unchanged;  // -0.05 < pan < 0.05 (or NaN): the frame is used as it is
  double left;     // 0.6 + 0.4 (1 - pan), pan clamped to [-1, 1]
  double right;    // 0.6 + 0.4 (1 + pan): a source on the right is louder on the right
};

PanScales panScales(float pan) {
  if (!(pan <= -panDeadZone || pan >= panDeadZone)) return PanScales{true, 1.0, 1.0};
  const double p = std::min(1.0, std::max(-1.0, static_cast<double>(pan)));
  return PanScales{false, panBase + panSpread * (1.0 - p), panBase + panSpread * (1.0 + p)};
}

double cappedVolume(float volume) {
  double v = volume;
  if (!(v > -maxVolume)) v = -maxVolume;  // also a NaN volume
  if (!(v < maxVolume)) v = maxVolume;
  return v;
}

// The hand-over at the start of each callback: take granted voices and the counts, give back finished
// voices. Only when voiceLock is free at once.
void handOver() {
  if (!voiceLock.try_lock()) return;
  if (handOffSeen) {
    for (int v = 0; v < voiceCount; ++v) {
      if (granted[v]) playing[v].store(true, std::memory_order_relaxed);
      if (playing[v].load(std::memory_order_relaxed) &&
          voices[v].position >= static_cast<int32_t>(SampleBank[voices[v].sampleId].size())) {
        granted[v] = false;
        playing[v].store(false, std::memory_order_relaxed);
        finished[v] = true;
      }
    }
    mixerGameCount = sharedGameCount;
    mixerMusicLevel = sharedMusicLevel;
  }
  voiceLock.unlock();
}

// How far the loader has got, when loaderLock is free at once.
void takeLoadedCount() {
  if (loadedCount.load(std::memory_order_relaxed) >= sampleCount) return;
  if (!loaderLock.try_lock()) return;
  loadedCount.store(loaderCount, std::memory_order_release);
  loaderLock.unlock();
}

// The per-frame work of a run of frames, written as blocks of eight frames of
// straight-line arithmetic (which compilers turn into vector instructions at
// -O2) and a plain loop for the rest. body(k) handles frame k. The loops that
// use it are also built for wider vectors (CpuClones.h): each operation is
// the same IEEE operation at any width, and no multiply-add is fused, since
// neither clone's instruction set has fused ones.
template <typename Body>
inline void forFrames(int n, Body body) {
  int k = 0;
  for (; k + 8 <= n; k += 8)
    for (int j = 0; j < 8; ++j) body(k + j);
  for (; k < n; ++k) body(k);
}

// One voice's next n frames into the sums.
QUORVEL_CPU_CLONES void addVoice(int32_t* __restrict sumL, int32_t* __restrict sumR, const StereoFrame* __restrict src, int n,
              const PanScales& pan, double volume, bool mayClip) {
  if (pan.unchanged) {
    forFrames(n, [&](int k) {
      sumL[k] += truncate(src[k].left * volume);
      sumR[k] += truncate(src[k].right * volume);
    });
  } else {
    const double left = pan.left;
    const double right = pan.right;
    if (!mayClip) {
      forFrames(n, [&](int k) {
        sumL[k] += truncate(low16(truncate(src[k].left * left)) * volume);
        sumR[k] += truncate(low16(truncate(src[k].right * right)) * volume);
      });
    } else {
      forFrames(n, [&](int k) {
        sumL[k] += truncate(panned16(src[k].left * left) * volume);
        sumR[k] += truncate(panned16(src[k].right * right) * volume);
      });
    }
  }
}

// Asks for the frames the next step will read, so that 32 voices, nine
// layers and a piece streaming from memory at once do not wait for it.
inline void prefetchNext(const StereoFrame* next, int frames) {
  const char* bytes = reinterpret_cast<const char*>(next);
  for (int offset = 0; offset < frames * static_cast<int>(sizeof(StereoFrame)); offset += 64)
    __builtin_prefetch(bytes + offset);
}

// The voices for frames output frames: each playing voice adds its next frames.
// The voices are summed one after another rather than frame by frame; with
// exact 32-bit sums the order of the additions does not matter.
void mixVoices(int32_t* sumL, int32_t* sumR, int frames) {
  for (int v = 0; v < voiceCount; ++v) {
    if (!playing[v].load(std::memory_order_relaxed)) continue;
    Voice& voice = voices[v];
    const SampleFrames& sample = SampleBank[voice.sampleId];
    const int32_t left = static_cast<int32_t>(sample.size()) - voice.position;
    if (left <= 0) continue;  // at its end: finished at the next hand-over
    const int n = std::min(frames, left);
    const StereoFrame* src = sample.data() + voice.position;
    prefetchNext(src + n, std::min(left - n, chunkFrames));
    addVoice(sumL, sumR, src, n, panScales(voice.pan), cappedVolume(voice.volume), sampleMayClip[voice.sampleId]);
    voice.position += n;
  }
}

// One layer's run of n frames from src, each frame k scaled by 0.3 and then
// by its gain: gain[k] while the gain moves, or the one steady gain. Always
// inlined, so that each clone below vectorises it at its own width.
template <bool moving>
[[gnu::always_inline]] inline void layerRun(int32_t* __restrict sumL, int32_t* __restrict sumR,
                                            const StereoFrame* __restrict src,
                                            const double* __restrict gain, double steady, int n) {
  forFrames(n, [&](int k) {
    const double g = moving ? gain[k] : steady;
    const int16_t a = low16(truncate(src[k].left * layerScale));
    const int16_t b = low16(truncate(src[k].right * layerScale));
    sumL[k] += truncate(g * a);
    sumR[k] += truncate(g * b);
  });
}

QUORVEL_CPU_CLONES void addMovingLayerRun(int32_t* sumL, int32_t* sumR, const StereoFrame* src,
                                          const double* gain, int n) {
  layerRun<true>(sumL, sumR, src, gain, 0.0, n);
}

QUORVEL_CPU_CLONES void addSteadyLayerRun(int32_t* sumL, int32_t* sumR, const StereoFrame* src,
                                          double gain, int n) {
  layerRun<false>(sumL, sumR, src, nullptr, gain, n);
}

// The music: the first mixerGameCount layers. A layer's gain and target do not
// depend on its samples, so they are stepped first, frame by frame and, within
// a frame, layer by layer (so the generator's draws come in that order
// whatever the buffer length), and each layer's frames are then added in one
// pass.
void mixLayers(int32_t* sumL, int32_t* sumR, int frames, int32_t loaded) {
  const int layers = std::min(mixerGameCount, musicLayerCount);
  // The layer ids rise with i, so the first one not loaded ends the loop for
  // every frame of this callback.
  int active = 0;
  while (active < layers && musicLayerIds[active] < loaded) ++active;
  if (active == 0) return;
  const bool ending = mixerGameCount > maxGames;

  // An empty layer (its file failed to decode) is silent and stands still.
  bool mixed[musicLayerCount];
  double gain[musicLayerCount];
  float target[musicLayerCount];
  for (int i = 0; i < active; ++i) {
    mixed[i] = !SampleBank[musicLayerIds[i]].empty();
    gain[i] = layerGain[i];
    target[i] = layerTarget[i];
  }
  // A step that changes neither gain nor target and draws nothing has reached
  // a fixed point: every later step of this callback is the same. (A layer
  // faded out at the end of a run gets there once its gain is too small for
  // the step to change it.)
  int steadyFrom[musicLayerCount];  // the frame from which the layer's gain stays put
  int stepping = 0;  // layers not yet steady
  for (int i = 0; i < active; ++i) {
    steadyFrom[i] = mixed[i] ? frames : 0;
    stepping += mixed[i] ? 1 : 0;
  }
  double gainAt[musicLayerCount][chunkFrames];  // the gain frame k is mixed with, before steadyFrom
  for (int k = 0; k < frames && stepping > 0; ++k) {
    for (int i = 0; i < active; ++i) {
      if (steadyFrom[i] < frames) continue;
      const double before = gain[i];
      const float beforeTarget = target[i];
      gainAt[i][k] = before;
      const float d = static_cast<float>(target[i] - gain[i]);
      gain[i] = gain[i] + d * gainStep;
      bool drew = false;
      if (i < musicLayerCount - 1 && ending) {
        target[i] = 0.0f;  // the end of a run fades layers 0..7; "music9" plays on
      } else if (std::fabs(d) < targetReached) {
        target[i] = 0.75f + static_cast<float>(nextLayerRandom()) / 128.0f;
        drew = true;
      }
      if (!drew && gain[i] == before && target[i] == beforeTarget) {
        steadyFrom[i] = k + 1;
        --stepping;
      }
    }
  }

  for (int i = 0; i < active; ++i) {
    if (!mixed[i]) continue;
    layerGain[i] = gain[i];
    layerTarget[i] = target[i];
    const SampleFrames& sample = SampleBank[musicLayerIds[i]];
    const int32_t size = static_cast<int32_t>(sample.size());
    int32_t position = layerPosition[i];
    for (int k = 0; k < frames;) {
      if (position >= size) position = 0;  // the layer loops
      const bool isMoving = k < steadyFrom[i];
      const int run = std::min({frames - k, size - position, isMoving ? steadyFrom[i] - k : frames});
      if (isMoving) {
        addMovingLayerRun(sumL + k, sumR + k, sample.data() + position, gainAt[i] + k, run);
      } else {
        addSteadyLayerRun(sumL + k, sumR + k, sample.data() + position, gain[i], run);
      }
      k += run;
      position += run;
    }
    layerPosition[i] = position;
  }
}

// The level sequence: the current piece, while musicLevel has released it.
void mixSequence(int32_t* sumL, int32_t* sumR, int frames, int32_t loaded) {
  for (int k = 0; k < frames;) {
    // musicLevel never exceeds 19; the second test keeps a larger one harmless.
    if (sequenceIndex >= mixerMusicLevel || sequenceIndex >= levelSequenceLength) return;
    const int32_t id = levelSequenceIds[sequenceIndex];
    if (id >= loaded) return;
    const SampleFrames& piece = SampleBank[id];
    if (sequencePosition >= static_cast<int32_t>(piece.size())) {
      // The piece is over: the next one starts in this same frame, so the
      // tune runs on across the join without a silent frame.
      sequenceIndex += 1;
      sequencePosition = 0;
      continue;
    }
    const StereoFrame f = piece[static_cast<size_t>(sequencePosition)];
    sequencePosition += 1;
    sumL[k] += truncate(f.left * sequenceScale);
    sumR[k] += truncate(f.right * sequenceScale);
    ++k;
  }
}

// The limiter for one channel: updates gain and returns the output sample for
// the 32-bit sum s.
inline int16_t limit(int32_t s, float& gain) {
  // The bound 16383 (half of full scale) leaves room above it: the gain
  // drops at once to keep a loud sum at the bound, and recovers slowly, so
  // the output never clips however many sources sound together.
  const int32_t m = s < 0 ? -s : s;
  // At rest: m up to half the bound gives t = 1, and g = 1 stays 1 exactly.
  if (gain == 1.0f && m <= limiterCeiling / 2) return low16(s);
  // One division serves both cases: 16383 / m above the bound, m / 16383 below.
  const bool loud = m > limiterCeiling;
  const double q = (loud ? limiterCeiling : static_cast<double>(m)) / (loud ? static_cast<double>(m) : limiterCeiling);
  if (loud) {
    gain = std::min(gain, static_cast<float>(q));  // min(g, 16383 / m), as a float
  } else {
    const double x = std::max(q, 0.5);
    const float t = static_cast<float>(1.0 - (x - 0.5) * 0.5);
    gain = static_cast<float>(gain + (t - static_cast<double>(gain)) * limiterRecovery);
  }
  return low16(truncate(s * static_cast<double>(gain)));
}

inline void put16(uint8_t* out, int16_t value) {
  const uint16_t bits = static_cast<uint16_t>(value);
  out[0] = static_cast<uint8_t>(bits & 0xFF);
  out[1] = static_cast<uint8_t>(bits >> 8);
}

}  // namespace

int32_t nextLayerRandom() {
  layerRandomState = layerRandomState * 1664525u + 1013904223u;
  return static_cast<int32_t>(layerRandomState >> 27);
}

StereoFrame panFrame(StereoFrame frame, float pan) {
  const PanScales scales = panScales(pan);
  if (scales.unchanged) return frame;
  frame.left = panned16(frame.left * scales.left);
  frame.right = panned16(frame.right * scales.right);
  return frame;
}

void mixAudio(void*, uint8_t* stream, int length) {
  handOver();
  takeLoadedCount();
  const int frames = length / 4;
  if (frames < 1) return;
  const int32_t loaded = loadedCount.load(std::memory_order_relaxed);
  float gainL = limiterGain[0];  // local, as the output bytes may alias anything
  float gainR = limiterGain[1];
  for (int start = 0; start < frames; start += chunkFrames) {
    const int n = std::min(chunkFrames, frames - start);
    int32_t sumL[chunkFrames];
    int32_t sumR[chunkFrames];
    std::fill(sumL, sumL + n, 0);
    std::fill(sumR, sumR + n, 0);
    mixVoices(sumL, sumR, n);
    mixLayers(sumL, sumR, n, loaded);
    mixSequence(sumL, sumR, n, loaded);
    uint8_t* out = stream + 4 * static_cast<size_t>(start);
    for (int k = 0; k < n; ++k, out += 4) {
      put16(out, limit(sumL[k], gainL));
      put16(out + 2, limit(sumR[k], gainR));
    }
  }
  limiterGain[0] = gainL;
  limiterGain[1] = gainR;
}
