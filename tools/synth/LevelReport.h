// LevelReport.h -- how loud the sounds get together in the game's mixer, and a preview mix.
#pragma once

#include <string>
#include <vector>

#include "tools/synth/SoundRenderer.h"

namespace synth {

// The game's mixer: layers at 0.3 times a wandering gain of at most 0.9921875,
// pieces at 0.34, effects at their own volume panned up to half way (x 1.2),
// and a limiter that holds each channel's sum at 16383.
constexpr double layerScale = 0.3;
constexpr double largestLayerGain = 0.9921875;
constexpr double pieceScale = 0.34;
constexpr double largestPanBoost = 1.2;
constexpr int limiterThreshold = 16383;

// Prints the worst cases: every peak aligned, and a seeded simulation of nine
// layers at random offsets, the pieces and a few effects a second. The sounds
// are in sample-id order.
void printLevelReport(const std::vector<RenderedSound>& sounds);

// Writes seconds of a preview to a 16-bit WAV file: the layers join one by one
// (fading in as in the game), the pieces play in order, effects are sprinkled
// in, and the sum passes through the game's limiter. Returns false if the file
// cannot be written.
bool writePreviewMix(const std::vector<RenderedSound>& sounds, double seconds,
                     const std::string& path);

}  // namespace synth
