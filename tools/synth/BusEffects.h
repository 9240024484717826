// BusEffects.h -- the effects that run over a whole sound: echo, reverb, DC removal.
#pragma once

#include "tools/synth/NoteRenderer.h"
#include "tools/synth/SoundScript.h"

namespace synth {

// Echoes of the sound every delay.beats; ping-pong echoes alternate sides.
void applyDelay(const Delay& delay, double secondsPerBeat, StereoBuffer& buffer);

// A small room of comb and all-pass filters, a little different per side.
void applyReverb(const Reverb& reverb, StereoBuffer& buffer);

// Removes any constant offset, which would waste headroom and thump at the start.
void removeDc(StereoBuffer& buffer);

}  // namespace synth
