// MixerProbe.h -- the game's own mixer driven by hand, for the level report and
// SPDX-License-Identifier: MIT
// the data tests: stock the sample bank, set up a moment, mix it, measure it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/SampleBank.h"

namespace synth {

// Puts the 46 sounds into the game's sample bank as its loader would (all
// loaded), with every voice, layer, piece and the limiter at rest. The mixer
// is driven only from the calling thread.
void stockBank(std::vector<SampleFrames> sounds);

// The mixer's output for the next frames frames, interleaved stereo, as the
// device would receive it.
std::vector<int16_t> mixFrames(size_t frames);

// The nine layers at their middle gain, nothing else, for seconds.
std::vector<int16_t> mixLayersAlone(const std::vector<int>& layers, double seconds);
// What plays under the games with nine of them running: the nine layers at
// random positions and gains, and the pieces from mogB on.
std::vector<int16_t> mixNineGameBed(double seconds, uint64_t seed);
// Piece k of the level sequence alone, from its first frame to its last.
std::vector<int16_t> mixPieceAlone(int piece);
// One effect at volume, centred, alone, for its whole length.
std::vector<int16_t> mixEffectAlone(int sampleId, float volume);

// Many random moments of a full screen: the nine layers at random positions
// and gains and a random piece at a random frame, each mixed for a while.
struct BusyMoments {
  double percentile9999 = 0.0;  // of the channel sums before the limiter
  double loudest = 0.0;
  double shareOverLimit = 0.0;  // of the sums above the limiter's threshold
};
BusyMoments simulateBusyMoments(int moments, size_t framesEach, uint64_t seed);

// Integrated loudness (ITU-R BS.1770, by libebur128) of 22050 Hz stereo, in LUFS.
double integratedLoudness(const std::vector<int16_t>& stereo);
// The loudest 400 ms of a sound (its maximum momentary loudness), in LUFS.
double loudnessOverAll(const std::vector<int16_t>& stereo);

}  // namespace synth
