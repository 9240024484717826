// Mixer.h -- the pieces of the software mixer that its tests and benchmark look at.
// SPDX-License-Identifier: MIT
// The mixer runs on the device thread only (AudioThreads.h).
//
// mixAudio (Audio.h) sums, per output frame, the playing voices, the first
// mixerGameCount music layers and the current level-sequence piece into one
// 32-bit sum per channel, passes each through its limiter and writes signed
// 16-bit little-endian stereo. It never blocks (both locks are only tried),
// never allocates and does at most a fixed amount of work per frame.
#pragma once

#include <cstdint>

#include "audio/AudioState.h"
#include "audio/MixerConstants.h"
#include "audio/SampleBank.h"

// The sample of each music layer: "music1" .. "music9".
extern const int32_t musicLayerIds[musicLayerCount];
// The pieces of the level sequence, in order: "mog0" .. "mogH", "mogX".
extern const int32_t levelSequenceIds[levelSequenceLength];

// Where layerRandomState starts (resetAudioState).
constexpr uint32_t layerRandomSeed = 0x2545F491u;

// The next value 0..31 of the mixer's own generator: a 32-bit linear
// congruential step, then its top five bits. Advances layerRandomState.
int32_t nextLayerRandom();


// A panned copy of frame: unchanged for -0.05 < pan < 0.05 (and for a NaN
// pan); otherwise pan clamped to [-1, 1], right scaled by 0.6 + 0.4 (1 + pan),
// left by 0.6 + 0.4 (1 - pan), each truncated toward zero; a value scaled
// beyond the 16-bit range stops at full scale.
StereoFrame panFrame(StereoFrame frame, float pan);
