// MixerConstants.h -- the mixing constants, read by the mixer and, through
// SPDX-License-Identifier: MIT
// Mixer.h, by its tests, so that both use the same numbers.
//
// They are single-precision values (so a loud frame scales to the same integer
// on every machine); the arithmetic is double.
#pragma once

#include <cstdint>

constexpr double layerScale = 0.3f;       // a layer's frame before its gain
constexpr double sequenceScale = 0.34f;   // a sequence piece's frame
constexpr double panBase = 0.6f;          // pan law: 0.6 + 0.4 (1 +- pan)
constexpr double panSpread = 0.4f;
constexpr float panDeadZone = 0.05f;      // |pan| below it leaves a frame unchanged
constexpr double gainStep = 0.00005f;     // a layer's gain moves this part of the distance per frame
constexpr float targetReached = 0.00005f; // a layer this close to its target draws a new one
constexpr double limiterRecovery = 0.01f; // the limiter's gain recovers 1 % of the distance per frame

// The limiter's bound: every output sample lies within +-limiterCeiling.
constexpr int32_t limiterCeiling = 16383;
