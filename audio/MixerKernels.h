// MixerKernels.h -- the mixer's inner loops in vector form, and which set mixAudio uses.
// SPDX-License-Identifier: MIT
//
// The scalar mixer in Mixer.cpp is the reference and the fallback. On x86-64
// the same arithmetic is also built for SSE4.1, AVX2 and AVX-512 (each kernel
// file with its own instruction set and without contracted multiply-adds);
// the best set the processor supports is chosen at start-up. Every kernel
// gives exactly the scalar mixer's bytes and state: the products are the
// same double operations, truncation toward zero stays truncation, rounding
// to float on the bits gives what the conversion gives, and the serial parts
// (the layer gains, the limiter's gain) keep their order.
// Elsewhere (another processor, the web build) only the scalar mixer exists.
// Like the rest of the mixer, the loops run on the device thread (AudioThreads.h).
#pragma once

#include <cstdint>

#include "audio/MixerConstants.h"
#include "audio/SampleBank.h"
#include "core/VectorBuild.h"

enum class MixLevel { scalar, sse41, avx2, avx512 };
constexpr int mixLevelCount = 4;

const char* mixLevelName(MixLevel level);
// Built here and supported by this processor.
bool mixLevelAvailable(MixLevel level);
// The best available level: what mixAudio uses unless told otherwise.
MixLevel bestMixLevel();
// Makes mixAudio use level (tests and benchmarks), or the best available one
// below it. Not while a mixer callback may run.
void setMixLevel(MixLevel level);
MixLevel currentMixLevel();

// Frames mixed per step; the sums of one step live on the stack.
constexpr int mixChunkFrames = 256;
constexpr int layerCount = 9;
constexpr int layerLanes = 16;  // the nine layers, padded to whole vectors
// A row of the layer gains per frame (gainAt[i][k]): a step's frames and a
// little more, so that the nine rows of a frame do not lie a multiple of 4 KiB
// apart, where the processor takes their stores for conflicting ones.
constexpr int layerGainRow = mixChunkFrames + 8;

// The nine layer gains of one step, stepped frame by frame as a vector.
struct LayerStep {
  double gain[layerLanes];    // in/out
  double target[layerLanes];  // in/out, float values
  bool steps[layerLanes];     // the layer is mixed: its gain moves
  bool mayDraw[layerLanes];   // it draws a new target when within reach of its target
  bool fadesOut[layerLanes];  // its target is set to 0 every frame (the end of a run)
  int lanes;                  // layers taking part (at most 9)
};

// A voice's run for addVoices: its frames from src, its pan factors (left,
// right; 1 and 1 when unpanned) and its volume as mixed.
struct VoiceRun {
  const StereoFrame* src;
  double scale[2];
  double volume;
};
// How addVoices scales a set of voices: unpanned (the value itself at the
// volume), panned without the clamp (no value x scale leaves 16 bits) and
// panned with it.
enum class VoiceKind { unpanned, panned, clamped };

// One instruction set's loops. Sums are interleaved: sums[2k] left and
// sums[2k + 1] right of frame k; "value" below is either channel.
struct MixKernels {
  // sums += trunc(trunc(clamp16(value x scale)) x volume), scale per channel:
  // a voice (scale 1 when unpanned, or its pan factors) and a sequence piece.
  // mayClip false: no value x scale leaves the 16-bit range, and the clamp is
  // left out.
  void (*addScaled)(int32_t* sums, const StereoFrame* src, int frames, double scaleLeft, double scaleRight,
                    double volume, bool mayClip);
  // addScaled for count voices at once, each over the same frames frames
  // from its src: the sums of a few frames stay in registers while every
  // voice adds to them, and each voice's next frames are fetched ahead.
  void (*addVoices)(int32_t* sums, const VoiceRun* runs, int count, int frames, VoiceKind kind);
  // sums += trunc(gain[k] x trunc(value x 0.3)): a music layer frame k.
  void (*addLayer)(int32_t* sums, const StereoFrame* src, int frames, const double* gain);
  // frames steps of the layer gains; gainAt[i][k] receives layer i's gain
  // before the step of frame k. New targets come from nextLayerRandom, in
  // order of frame and, within a frame, of layer.
  void (*stepLayers)(LayerStep& step, double (*gainAt)[layerGainRow], int frames);
  // The limiter over frames frames: gain[0] left, gain[1] right (in/out);
  // writes 16-bit little-endian stereo to out. When ahead is not null, the
  // same call also does stepLayers(*ahead, gainAt, aheadFrames) for the
  // frames that follow (aheadFrames <= frames), so that the two serial
  // recursions overlap.
  void (*limit)(const int32_t* sums, int frames, float* gain, uint8_t* out, LayerStep* ahead,
                double (*gainAt)[layerGainRow], int aheadFrames);
};

// The loops of level, or null when that level is not available (the scalar
// level has none: it is Mixer.cpp's own code).
const MixKernels* mixKernels(MixLevel level);

// Each kernel file's loops, null when the file was built without its
// instruction set.
extern const MixKernels* const mixKernelsSse41;
extern const MixKernels* const mixKernelsAvx2;
extern const MixKernels* const mixKernelsAvx512;
