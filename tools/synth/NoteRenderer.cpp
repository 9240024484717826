// NoteRenderer.cpp -- oscillators, envelope, filter and panning of a single note.
// SPDX-License-Identifier: MIT
#include "tools/synth/NoteRenderer.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double twoPi = 2.0 * pi;
// exp(-fallBy60dB * t / T) has fallen by 60 dB after T seconds.
constexpr double fallBy60dB = 6.907755278982137;
// The last few milliseconds of a release fade linearly to zero, so a note that
// stops at -60 dB does not end on a step.
constexpr double finalFadeSeconds = 0.005;

// Sidebands of a phase modulation of this index worth playing: beyond them
// every Bessel coefficient is below 1e-5.
int sidebandCount(double index) { return index > 0 ? static_cast<int>(std::ceil(index)) + 6 : 0; }

// sum over |n| <= count of J_n sin(2 pi (carrier + n modulator)), leaving out
// the sidebands at or above bandLimitStep; J_-n = (-1)^n J_n.
double sidebandSum(double carrier, double modulator, double carrierStep, double modulatorStep,
                   const double* bessel, int count) {
  double sum = 0.0;
  for (int n = -count; n <= count; ++n) {
    if (std::fabs(carrierStep + n * modulatorStep) >= bandLimitStep) continue;
    const double j = n < 0 && (-n) % 2 == 1 ? -bessel[-n] : bessel[n < 0 ? -n : n];
    sum += j * std::sin(twoPi * (carrier + n * modulator));
  }
  return sum;
}

// Removes the step of a naive saw or square at a phase wrap (polyBLEP).
double blep(double phase, double step) {
  if (phase < step) {
    const double x = phase / step;
    return x + x - x * x - 1.0;
  }
  if (phase > 1.0 - step) {
    const double x = (phase - 1.0) / step;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

double oscillator(Wave wave, double phase, double step, Random& random) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(twoPi * phase);
    case Wave::Triangle: {
      double p = phase + 0.25;
      p -= std::floor(p);
      return 1.0 - 4.0 * std::fabs(p - 0.5);
    }
    case Wave::Saw:
      return 2.0 * phase - 1.0 - blep(phase, step);
    case Wave::Square: {
      double half = phase + 0.5;
      half -= std::floor(half);
      return (phase < 0.5 ? 1.0 : -1.0) + blep(phase, step) - blep(half, step);
    }
    case Wave::Noise:
      return random.bipolar();
  }
  return 0.0;
}

// Zero-delay state-variable filter, one per channel.
class Filter {
 public:
  void tune(double cutoff, double resonance) {
    const double g = std::tan(pi * cutoff / sampleRate);
    k_ = 2.0 - 2.0 * resonance;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  double process(double in, FilterMode mode) {
    const double v3 = in - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (mode) {
      case FilterMode::Lowpass: return v2;
      case FilterMode::Highpass: return in - k_ * v1 - v2;
      case FilterMode::Bandpass: return k_ * v1;
      case FilterMode::None: break;
    }
    return in;
  }

 private:
  double k_ = 2.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, ic1_ = 0.0, ic2_ = 0.0;
};

// Attack, decay to the sustain level, and release after the note's end.
double envelopeAt(const Instrument& inst, double t, double noteSeconds) {
  auto held = [&](double time) {
    if (time < inst.attack) return time / inst.attack;
    return inst.sustain +
           (1.0 - inst.sustain) * std::exp(-fallBy60dB * (time - inst.attack) / inst.decay);
  };
  if (t < noteSeconds) return held(t);
  const double sinceEnd = t - noteSeconds;
  double level = held(noteSeconds) * std::exp(-fallBy60dB * sinceEnd / inst.release);
  const double left = inst.release - sinceEnd;
  if (left < finalFadeSeconds) level *= std::max(0.0, left / finalFadeSeconds);
  return level;
}

double cutoffAt(const Instrument& inst, double frequency, double t) {
  double cutoff = inst.cutoff * std::pow(frequency / 440.0, inst.keytrack);
  if (inst.cutoffEnvTime > 0)
    cutoff *= 1.0 + (inst.cutoffEnvAmount - 1.0) * std::exp(-fallBy60dB * t / inst.cutoffEnvTime);
  return std::clamp(cutoff, 20.0, 0.45 * sampleRate);
}

}  // namespace

double releaseSeconds(const Instrument& inst) { return inst.release; }

double highestFrequency(const Instrument& inst, double frequency) {
  if (inst.wave != Wave::Sine || inst.noise > 0) return sampleRate / 2.0;
  // The highest the note's pitch gets: its sweep and vibrato.
  const double top = frequency * std::max(1.0, inst.sweepRatio) *
                     std::pow(2.0, std::fabs(inst.vibratoCents) / 1200.0) * 1.01;
  const int sidebands = inst.fmIndex > 0 ? sidebandCount(inst.fmIndex) : 0;
  double highest = 0.0;
  const std::vector<Partial> partials =
      inst.partials.empty() ? std::vector<Partial>{Partial{}} : inst.partials;
  for (const Partial& partial : partials)
    for (int n = 0; n <= sidebands; ++n) {
      const double component = (partial.ratio + n * inst.fmRatio) * top;
      // A component starting below the band limit is played up to it.
      if ((partial.ratio + n * inst.fmRatio) * frequency / 1.01 < bandLimit)
        highest = std::max(highest, std::min(component, bandLimit));
    }
  const double detune = std::pow(2.0, inst.detuneCents / 1200.0);
  return std::min(highest * detune, sampleRate / 2.0);
}

void renderNote(const Instrument& inst, double frequency, double noteSeconds, double velocity,
                double pan, uint64_t seed, StereoBuffer& out, size_t startFrame) {
  if (startFrame >= out.frames()) return;
  Random random(seed);
  const std::vector<Partial> partials =
      inst.partials.empty() ? std::vector<Partial>{Partial{}} : inst.partials;
  const int voices = inst.unison;

  // Unison voices spread evenly over the detune and the stereo width.
  std::vector<double> detune(voices, 1.0), voiceLeft(voices, 1.0), voiceRight(voices, 1.0);
  std::vector<double> phases(static_cast<size_t>(voices) * partials.size(), 0.0);
  for (int v = 0; v < voices; ++v) {
    const double spread = voices > 1 ? 2.0 * v / (voices - 1) - 1.0 : 0.0;
    detune[v] = std::pow(2.0, inst.detuneCents * spread / 1200.0);
    const double angle = (std::clamp(inst.width * spread, -1.0, 1.0) + 1.0) * pi / 4.0;
    voiceLeft[v] = std::cos(angle) * std::sqrt(2.0 / voices);
    voiceRight[v] = std::sin(angle) * std::sqrt(2.0 / voices);
    // A lone voice starts at phase 0 for a clean attack; a chorus starts scattered.
    if (voices > 1)
      for (size_t p = 0; p < partials.size(); ++p)
        phases[v * partials.size() + p] = 0.5 + 0.5 * random.bipolar();
  }
  const double angle = (std::clamp(pan + inst.pan, -1.0, 1.0) + 1.0) * pi / 4.0;
  const double amplitude = velocity * inst.gain;
  const double outLeft = amplitude * std::cos(angle) * std::sqrt(2.0);
  const double outRight = amplitude * std::sin(angle) * std::sqrt(2.0);

  const size_t frames = static_cast<size_t>(std::ceil((noteSeconds + inst.release) * sampleRate));
  const size_t end = std::min(out.frames(), startFrame + frames);
  Filter filterLeft, filterRight;
  double fmPhase = 0.0;
  const int sidebands = sidebandCount(inst.fmIndex);
  std::vector<double> bessel(static_cast<size_t>(sidebands) + 1, 0.0);
  for (size_t i = 0; startFrame + i < end; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double f = frequency;
    if (inst.sweepTime > 0) f *= std::pow(inst.sweepRatio, std::min(t / inst.sweepTime, 1.0));
    if (inst.vibratoRate > 0) {
      const double fadeIn = inst.vibratoDelay > 0 ? std::min(t / inst.vibratoDelay, 1.0) : 1.0;
      f *= std::pow(2.0, inst.vibratoCents * fadeIn * std::sin(twoPi * inst.vibratoRate * t) / 1200.0);
    }
    // Phase modulation of the sine partials by one sine at fmRatio times the
    // note, summed as its sidebands: sin(a + b sin m) = sum_n J_n(b) sin(a + n m).
    // Only the sidebands below bandLimit are played, so nothing folds back.
    const bool fm = inst.fmIndex > 0 && inst.wave == Wave::Sine;
    if (fm && i % 8 == 0) {
      double index = inst.fmIndex;
      if (inst.fmDecay > 0) index *= std::exp(-fallBy60dB * t / inst.fmDecay);
      for (int n = 0; n <= sidebands; ++n) bessel[n] = std::cyl_bessel_j(n, index);
    }
    const double fmStep = f * inst.fmRatio / sampleRate;
    double left = 0.0, right = 0.0;
    for (int v = 0; v < voices; ++v) {
      double value = 0.0;
      for (size_t p = 0; p < partials.size(); ++p) {
        const Partial& partial = partials[p];
        const double step = f * detune[v] * partial.ratio / sampleRate;
        double& phase = phases[v * partials.size() + p];
        if (step < bandLimitStep) {
          double level = partial.amplitude;
          if (partial.decay > 0) level *= std::exp(-fallBy60dB * t / partial.decay);
          value += level * (fm ? sidebandSum(phase, fmPhase, step, fmStep, bessel.data(), sidebands)
                               : oscillator(inst.wave, phase, step, random));
        }
        phase += step;
        phase -= std::floor(phase);
      }
      if (inst.noise > 0) value += inst.noise * random.bipolar();
      left += value * voiceLeft[v];
      right += value * voiceRight[v];
    }
    if (fm) {
      fmPhase += fmStep;
      fmPhase -= std::floor(fmPhase);
    }
    if (inst.filter != FilterMode::None) {
      // The cutoff moves slowly enough that retuning every 8 frames is plenty.
      if (i % 8 == 0) {
        const double cutoff = cutoffAt(inst, frequency, t);
        filterLeft.tune(cutoff, inst.resonance);
        filterRight.tune(cutoff, inst.resonance);
      }
      left = filterLeft.process(left, inst.filter);
      right = filterRight.process(right, inst.filter);
    }
    double level = envelopeAt(inst, t, noteSeconds);
    if (inst.tremoloRate > 0)
      level *= 1.0 - inst.tremoloDepth * (0.5 - 0.5 * std::cos(twoPi * inst.tremoloRate * t));
    out.left[startFrame + i] += static_cast<float>(left * level * outLeft);
    out.right[startFrame + i] += static_cast<float>(right * level * outRight);
  }
}

}  // namespace synth
