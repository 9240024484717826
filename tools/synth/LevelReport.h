// LevelReport.h -- how loud the sounds are in the game's own mixer, and a preview mix.
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "tools/synth/SoundRenderer.h"

namespace synth {

// Puts the sounds (in sample-id order) into the game's mixer and reports, as
// text: each layer and piece alone at its mixer gain (LUFS), the nine-game
// bed, each effect at its game volume against that bed, and the 99.99th
// percentile of the limiter's input over many random alignments of the nine
// layers and a piece.
std::string levelReport(const std::vector<RenderedSound>& sounds);

// Writes seconds of a preview to a 16-bit WAV file, mixed by the game's
// mixer: a layer joins every 3 s, the pieces play in order and effects are
// sprinkled in. Returns false if the file cannot be written.
bool writePreviewMix(const std::vector<RenderedSound>& sounds, double seconds,
                     const std::string& path);

}  // namespace synth
