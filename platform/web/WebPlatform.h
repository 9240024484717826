// WebPlatform.h -- what the browser's seam offers beyond the common one.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

// From now on platformTicks is a clock that only the main loop's naps move on,
// as in the headless seam: a replayed key script then meets the same ticks at
// the same keys on every run, whatever the browser's frame rate. For the page
// test; a player's page keeps the real clock.
void webUseSteadyClock();

// On the steady clock, jumps it by ms at once, as a hitch of the machine would
// (a key script's "stall"); the next pass then runs all of it. The real clock
// cannot be made to jump, so there it does nothing.
void webStallSteadyClock(uint32_t ms);

// Starts the browser's decoding of the sound file at path (once; again asked,
// nothing happens). The game takes its frames with loadSampleFile.
void webRequestSound(const std::string& path);
// True once the sound at path is decoded, or known not to decode.
bool webSoundReady(const std::string& path);

// True once the first frame has been shown.
bool webFirstFrameShown();

// Makes the canvas's WebGL context ahead of start-up, which then takes it
// for its video mode instead of making one itself.
void webPrepareContext();
