// SoundRenderer.h -- turns a whole sound description into mastered 16-bit stereo frames.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/SoundScript.h"

namespace synth {

struct RenderedSound {
  std::string name;
  SoundKind kind = SoundKind::Effect;
  double volume = 0.0;
  std::vector<int16_t> samples;  // interleaved left, right
  std::vector<float> spill;      // a piece's ring past its last bar, interleaved, at the same scale

  size_t frames() const { return samples.size() / 2; }
  int peak() const;
};

// Effects must stay shorter than this.
constexpr double longestEffectSeconds = 2.0;

// Renders the sound and scales it to its peak. A loop comes out as one period
// of its steady state, so its last frame runs on into its first; a piece comes
// out as exactly its bars, with what rings on past them as its spill; an
// effect rings out and is trimmed where it has fallen silent, and one still
// ringing near longestEffectSeconds is faded out there. Throws ScriptError
// when the sound renders as silence.
RenderedSound renderSound(const Sound& sound);

// The pieces in the order they play: each one's spill is added into the start
// of the next, so that one piece runs on into the next without a seam, and
// the last fades to silence in its last 50 ms.
void carrySpills(const std::vector<RenderedSound*>& sequence);

}  // namespace synth
