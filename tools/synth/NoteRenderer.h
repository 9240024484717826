// NoteRenderer.h -- plays one note of an instrument into a stereo buffer.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/synth/SoundScript.h"

namespace synth {

struct StereoBuffer {
  std::vector<float> left, right;

  explicit StereoBuffer(size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}
  size_t frames() const { return left.size(); }
};

// Small, fast and seedable: every noise in a sound comes from one of these, so
// the same description always renders the same samples.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return state_;
  }
  // Uniform in [-1, 1).
  double bipolar() { return static_cast<double>(next() >> 11) * (2.0 / 9007199254740992.0) - 1.0; }

 private:
  uint64_t state_;
};

// No partial or sideband at or above this frequency is played, so that
// nothing folds back below the Nyquist frequency (11025 Hz).
constexpr double bandLimit = 0.45 * sampleRate;
constexpr double bandLimitStep = bandLimit / sampleRate;  // the same, in cycles per frame

// The highest frequency a note of this instrument at this pitch can hold:
// half the sample rate for noise and for waves other than the sine, else its
// highest partial or phase-modulation sideband below bandLimit.
double highestFrequency(const Instrument& inst, double frequency);

// Seconds a note of this instrument sounds past its nominal end (its release).
double releaseSeconds(const Instrument& inst);

// Adds the note, which lasts noteSeconds before its release, into out from
// frame startFrame on; whatever would fall past the end of out is dropped.
void renderNote(const Instrument& inst, double frequency, double noteSeconds, double velocity,
                double pan, uint64_t seed, StereoBuffer& out, size_t startFrame);

}  // namespace synth
