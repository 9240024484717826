// BusEffects.h -- the effects that run over a whole sound: echo, reverb, compression, DC removal.
// SPDX-License-Identifier: MIT
#pragma once

#include "tools/synth/NoteRenderer.h"
#include "tools/synth/SoundScript.h"

namespace synth {

// Echoes of the sound every delay.beats; ping-pong echoes alternate sides.
void applyDelay(const Delay& delay, double secondsPerBeat, StereoBuffer& buffer);

// A small room of comb and all-pass filters, a little different per side.
void applyReverb(const Reverb& reverb, StereoBuffer& buffer);

// A look-ahead compressor: every frame's gain keeps both sides at or below
// the sound's peak lowered by compressor.decibels; the gain falls smoothly
// over about 2 ms before a loud frame and recovers over compressor.release.
void applyCompressor(const Compressor& compressor, StereoBuffer& buffer);

// Removes any constant offset, which would waste headroom and thump at the start.
void removeDc(StereoBuffer& buffer);

}  // namespace synth
