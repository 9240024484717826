// BusEffects.cpp -- delay line, comb-and-all-pass reverb and DC blocker.
// SPDX-License-Identifier: MIT
#include "tools/synth/BusEffects.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace synth {

namespace {

class Comb {
 public:
  explicit Comb(size_t length) : line_(length, 0.0f) {}
  float process(float in, float feedback, float damp) {
    const float out = line_[at_];
    store_ = out * (1.0f - damp) + store_ * damp;
    line_[at_] = in + store_ * feedback;
    at_ = (at_ + 1) % line_.size();
    return out;
  }

 private:
  std::vector<float> line_;
  size_t at_ = 0;
  float store_ = 0.0f;
};

class AllPass {
 public:
  explicit AllPass(size_t length) : line_(length, 0.0f) {}
  float process(float in) {
    const float delayed = line_[at_];
    line_[at_] = in + delayed * 0.5f;
    at_ = (at_ + 1) % line_.size();
    return delayed - in;
  }

 private:
  std::vector<float> line_;
  size_t at_ = 0;
};

// Delay lengths in frames at 22050 Hz, mutually prime so the echoes smear.
constexpr size_t combLengths[8] = {557, 593, 641, 677, 719, 757, 787, 811};
constexpr size_t allPassLengths[4] = {277, 217, 173, 113};
constexpr size_t rightSideOffset = 12;  // the right side's lines are a little longer

}  // namespace

void applyDelay(const Delay& delay, double secondsPerBeat, StereoBuffer& buffer) {
  if (delay.mix <= 0 || delay.beats <= 0) return;
  const size_t length = static_cast<size_t>(std::lround(delay.beats * secondsPerBeat * sampleRate));
  if (length == 0) return;
  std::vector<float> lineLeft(length, 0.0f), lineRight(length, 0.0f);
  const float feedback = static_cast<float>(delay.feedback);
  const float mix = static_cast<float>(delay.mix);
  size_t at = 0;
  for (size_t i = 0; i < buffer.frames(); ++i) {
    const float echoLeft = lineLeft[at], echoRight = lineRight[at];
    const float dryLeft = buffer.left[i], dryRight = buffer.right[i];
    if (delay.pingPong) {
      // The dry sound enters on the left as a mono sum and bounces across.
      lineLeft[at] = 0.5f * (dryLeft + dryRight) + echoRight * feedback;
      lineRight[at] = echoLeft * feedback;
    } else {
      lineLeft[at] = dryLeft + echoLeft * feedback;
      lineRight[at] = dryRight + echoRight * feedback;
    }
    buffer.left[i] = dryLeft + mix * echoLeft;
    buffer.right[i] = dryRight + mix * echoRight;
    at = (at + 1) % length;
  }
}

void applyReverb(const Reverb& reverb, StereoBuffer& buffer) {
  if (reverb.mix <= 0) return;
  std::vector<Comb> combsLeft, combsRight;
  std::vector<AllPass> passesLeft, passesRight;
  for (size_t n : combLengths) {
    combsLeft.emplace_back(n);
    combsRight.emplace_back(n + rightSideOffset);
  }
  for (size_t n : allPassLengths) {
    passesLeft.emplace_back(n);
    passesRight.emplace_back(n + rightSideOffset);
  }
  const float feedback = static_cast<float>(0.7 + 0.28 * reverb.room);
  const float damp = static_cast<float>(reverb.damp * 0.4);
  const float wet = static_cast<float>(reverb.mix * 0.12);  // eight combs add up
  for (size_t i = 0; i < buffer.frames(); ++i) {
    const float in = 0.5f * (buffer.left[i] + buffer.right[i]);
    float left = 0.0f, right = 0.0f;
    for (size_t c = 0; c < combsLeft.size(); ++c) {
      left += combsLeft[c].process(in, feedback, damp);
      right += combsRight[c].process(in, feedback, damp);
    }
    for (size_t a = 0; a < passesLeft.size(); ++a) {
      left = passesLeft[a].process(left);
      right = passesRight[a].process(right);
    }
    buffer.left[i] += wet * left;
    buffer.right[i] += wet * right;
  }
}

void applyCompressor(const Compressor& compressor, StereoBuffer& buffer) {
  const size_t n = buffer.frames();
  if (compressor.decibels <= 0 || n == 0) return;
  double peak = 0.0;
  for (size_t i = 0; i < n; ++i) peak = std::max({peak, std::fabs(double{buffer.left[i]}), std::fabs(double{buffer.right[i]})});
  if (!(peak > 0)) return;
  const double threshold = peak * std::pow(10.0, -compressor.decibels / 20.0);
  // The gain each frame needs, held after a loud frame and recovering slowly.
  const double recover = 1.0 - std::exp(-1.0 / (compressor.release * sampleRate));
  std::vector<double> held(n);
  double gain = 1.0;
  for (size_t i = 0; i < n; ++i) {
    const double level = std::max(std::fabs(double{buffer.left[i]}), std::fabs(double{buffer.right[i]}));
    const double needed = level > threshold ? threshold / level : 1.0;
    gain = std::min(needed, gain + (1.0 - gain) * recover);
    held[i] = gain;
  }
  // The least gain over the next look frames, averaged over the look frames
  // before: every average is of values at or below the frame's own need, so
  // no frame passes the threshold, and the gain moves without a step.
  constexpr size_t look = sampleRate / 500;
  std::vector<double> ahead(n);
  std::deque<size_t> window;  // indices of rising held values, the least first
  for (size_t i = n; i-- > 0;) {
    while (!window.empty() && held[window.back()] >= held[i]) window.pop_back();
    window.push_back(i);
    while (window.front() > i + look) window.pop_front();
    ahead[i] = held[window.front()];
  }
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i) {
    sum += ahead[i];
    if (i >= look) sum -= ahead[i - look];
    const double smooth = i >= look ? sum / look : (sum + (look - 1 - i) * ahead[0]) / look;
    buffer.left[i] = static_cast<float>(buffer.left[i] * smooth);
    buffer.right[i] = static_cast<float>(buffer.right[i] * smooth);
  }
}

void removeDc(StereoBuffer& buffer) {
  for (std::vector<float>* channel : {&buffer.left, &buffer.right}) {
    double previousIn = 0.0, previousOut = 0.0;
    for (float& sample : *channel) {
      const double out = sample - previousIn + 0.997 * previousOut;
      previousIn = sample;
      previousOut = out;
      sample = static_cast<float>(out);
    }
  }
}

}  // namespace synth
