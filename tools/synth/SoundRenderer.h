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

  size_t frames() const { return samples.size() / 2; }
  int peak() const;
};

// Effects must stay shorter than this.
constexpr double longestEffectSeconds = 2.0;

// Renders the sound and scales it to its peak. A loop comes out as one period
// of its steady state, so its last frame runs on into its first; a piece comes
// out as exactly its bars, its last beat decaying to silence; an
// effect rings out and is trimmed where it has fallen silent, and one still
// ringing near longestEffectSeconds is faded out there. Throws ScriptError
// when the sound renders as silence.
RenderedSound renderSound(const Sound& sound);


}  // namespace synth
