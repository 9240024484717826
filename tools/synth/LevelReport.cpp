// LevelReport.cpp -- peak sums, a simulated busy moment, and the preview mix with the limiter.
#include "tools/synth/LevelReport.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "platform/HeadlessPlatform.h"
#include "tools/synth/NoteRenderer.h"

namespace synth {

namespace {

std::vector<const RenderedSound*> ofKind(const std::vector<RenderedSound>& sounds, SoundKind kind) {
  std::vector<const RenderedSound*> found;
  for (const RenderedSound& s : sounds)
    if (s.kind == kind) found.push_back(&s);
  return found;
}

// An effect started at a frame of the mix, at its game volume and a pan.
struct Shot {
  const RenderedSound* sound;
  size_t start;
  double pan;
};

// The pieces back to back from the first, then silence.
struct PieceQueue {
  std::vector<const RenderedSound*> pieces;
  size_t index = 0, position = 0;

  void frame(double& left, double& right) {
    while (index < pieces.size() && position >= pieces[index]->frames()) {
      ++index;
      position = 0;
    }
    if (index >= pieces.size()) return;
    left += pieceScale * pieces[index]->samples[2 * position];
    right += pieceScale * pieces[index]->samples[2 * position + 1];
    ++position;
  }
};

// A few effects a second, anywhere from the left to the right half of the screen.
std::vector<Shot> sprinkleEffects(const std::vector<const RenderedSound*>& effects, size_t frames,
                                  double perSecond, Random& random) {
  std::vector<Shot> shots;
  const double meanGap = sampleRate / perSecond;
  for (double at = 0; at < static_cast<double>(frames);) {
    at += meanGap * (0.5 + 0.5 * (random.bipolar() + 1.0));
    const size_t pick = static_cast<size_t>(random.next() % effects.size());
    shots.push_back({effects[pick], static_cast<size_t>(at), 0.5 * random.bipolar()});
  }
  return shots;
}

void addShots(const std::vector<Shot>& shots, size_t frame, double& left, double& right) {
  for (const Shot& shot : shots) {
    if (frame < shot.start || frame - shot.start >= shot.sound->frames()) continue;
    const size_t at = frame - shot.start;
    // The game's pan law: a positive pan makes the left side louder.
    const double gainLeft = std::fabs(shot.pan) < 0.05 ? 1.0 : 0.6 + 0.4 * (1 + shot.pan);
    const double gainRight = std::fabs(shot.pan) < 0.05 ? 1.0 : 0.6 + 0.4 * (1 - shot.pan);
    left += shot.sound->volume * gainLeft * shot.sound->samples[2 * at];
    right += shot.sound->volume * gainRight * shot.sound->samples[2 * at + 1];
  }
}

// The limiter of the game's mixer, per channel, on the wrapped 16-bit sum.
class Limiter {
 public:
  int16_t process(double sum) {
    const int16_t wrapped = static_cast<int16_t>(static_cast<uint16_t>(static_cast<int32_t>(sum)));
    const double m = std::abs(int{wrapped});
    if (m > limiterThreshold) {
      gain_ = std::min(gain_, limiterThreshold / m);
    } else {
      const double x = std::max(m / limiterThreshold, 0.5);
      const double target = 1.0 - (x - 0.5) * 0.5;
      gain_ += (target - gain_) * 0.01;
    }
    return static_cast<int16_t>(wrapped * gain_);
  }

 private:
  double gain_ = 1.0;
};

void simulateBusyMoments(const std::vector<const RenderedSound*>& layers,
                         const std::vector<const RenderedSound*>& pieces,
                         const std::vector<const RenderedSound*>& effects) {
  constexpr int trials = 12;
  constexpr size_t frames = 20 * sampleRate;
  Random random(20250101);
  double peak = 0.0;
  size_t over = 0, overHalf = 0;
  for (int trial = 0; trial < trials; ++trial) {
    std::vector<size_t> offsets;
    std::vector<double> gains;
    for (const RenderedSound* layer : layers) {
      offsets.push_back(static_cast<size_t>(random.next() % layer->frames()));
      gains.push_back(0.75 + static_cast<double>(random.next() % 32) / 128.0);
    }
    PieceQueue queue;
    const size_t first = static_cast<size_t>(random.next() % pieces.size());
    queue.pieces.assign(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end());
    const std::vector<Shot> shots = sprinkleEffects(effects, frames, 3.0, random);
    for (size_t f = 0; f < frames; ++f) {
      double left = 0.0, right = 0.0;
      for (size_t i = 0; i < layers.size(); ++i) {
        const size_t at = (offsets[i] + f) % layers[i]->frames();
        left += layerScale * gains[i] * layers[i]->samples[2 * at];
        right += layerScale * gains[i] * layers[i]->samples[2 * at + 1];
      }
      queue.frame(left, right);
      addShots(shots, f, left, right);
      for (double s : {std::fabs(left), std::fabs(right)}) {
        peak = std::max(peak, s);
        if (s > limiterThreshold) ++over;
        if (s > limiterThreshold / 2) ++overHalf;
      }
    }
  }
  const double samples = 2.0 * trials * frames;
  std::printf("synth: simulated %d x 20 s of nine layers, the pieces and 3 effects a second: "
              "peak %.0f, above %d in %.3f%% of samples, above %d in %.2f%%\n",
              trials, peak, limiterThreshold, 100.0 * over / samples, limiterThreshold / 2,
              100.0 * overHalf / samples);
}

}  // namespace

void printLevelReport(const std::vector<RenderedSound>& sounds) {
  const auto layers = ofKind(sounds, SoundKind::Loop);
  const auto pieces = ofKind(sounds, SoundKind::Piece);
  auto effects = ofKind(sounds, SoundKind::Effect);
  if (layers.empty() || pieces.empty() || effects.empty()) return;
  double layerSum = 0.0, pieceMax = 0.0;
  for (const RenderedSound* s : layers) layerSum += layerScale * largestLayerGain * s->peak();
  for (const RenderedSound* s : pieces) pieceMax = std::max(pieceMax, pieceScale * s->peak());
  std::vector<double> effectPeaks;
  for (const RenderedSound* s : effects) effectPeaks.push_back(largestPanBoost * s->volume * s->peak());
  std::sort(effectPeaks.begin(), effectPeaks.end(), std::greater<double>());
  double loudestThree = 0.0;
  for (size_t i = 0; i < std::min<size_t>(3, effectPeaks.size()); ++i) loudestThree += effectPeaks[i];
  std::printf("synth: worst case with every peak aligned: nine layers %.0f + loudest piece %.0f = %.0f;"
              " with the three loudest effects %.0f (limiter at %d)\n",
              layerSum, pieceMax, layerSum + pieceMax, layerSum + pieceMax + loudestThree,
              limiterThreshold);
  simulateBusyMoments(layers, pieces, effects);
}

bool writePreviewMix(const std::vector<RenderedSound>& sounds, double seconds,
                     const std::string& path) {
  const auto layers = ofKind(sounds, SoundKind::Loop);
  const auto effects = ofKind(sounds, SoundKind::Effect);
  const size_t frames = static_cast<size_t>(seconds * sampleRate);
  Random random(7);
  PieceQueue queue;
  queue.pieces = ofKind(sounds, SoundKind::Piece);
  const std::vector<Shot> shots =
      effects.empty() ? std::vector<Shot>{} : sprinkleEffects(effects, frames, 1.5, random);
  // Layer i joins after 3 i seconds and fades in and wanders as the game's mixer does.
  std::vector<double> gain(layers.size(), 0.0), target(layers.size(), 0.0);
  std::vector<size_t> position(layers.size(), 0);
  Limiter limitLeft, limitRight;
  std::vector<int16_t> out(2 * frames);
  for (size_t f = 0; f < frames; ++f) {
    double left = 0.0, right = 0.0;
    for (size_t i = 0; i < layers.size() && f >= i * 3 * sampleRate; ++i) {
      if (position[i] >= layers[i]->frames()) position[i] = 0;
      left += gain[i] * std::trunc(layerScale * layers[i]->samples[2 * position[i]]);
      right += gain[i] * std::trunc(layerScale * layers[i]->samples[2 * position[i] + 1]);
      ++position[i];
      const double d = target[i] - gain[i];
      gain[i] += d * 0.00005;
      if (std::fabs(d) < 0.00005) target[i] = 0.75 + static_cast<double>(random.next() % 32) / 128.0;
    }
    queue.frame(left, right);
    addShots(shots, f, left, right);
    out[2 * f] = limitLeft.process(left);
    out[2 * f + 1] = limitRight.process(right);
  }

  return headless::writeWav(path, out);
}

}  // namespace synth
