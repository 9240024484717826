// BusEffects.cpp -- delay line, comb-and-all-pass reverb and DC blocker.
#include "tools/synth/BusEffects.h"

#include <cmath>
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
