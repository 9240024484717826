// LevelReport.cpp -- loudness of every sound in the game's mixer, and the preview mix.
// SPDX-License-Identifier: MIT
#include "tools/synth/LevelReport.h"

#include <cstdio>

#include "audio/Audio.h"
#include "audio/Mixer.h"
#include "core/CoreState.h"
#include "tools/capture/FileWriters.h"
#include "tools/synth/MixerProbe.h"
#include "tools/synth/NoteRenderer.h"

namespace synth {

namespace {

// Measures rendered sounds by playing them through the game's mixer, and mixes a preview the same
// way. Both public functions first fill the sample bank through stock, which turns interleaved
// samples into left and right pairs and uses a sound's place in the vector as its id. The report
// then mixes one case at a time, while the preview advances the game's own globals block by block.
void stock(const std::vector<RenderedSound>& sounds) {
  std::vector<SampleFrames> frames(sounds.size());
  for (size_t id = 0; id < sounds.size(); ++id)
    for (size_t i = 0; i < sounds[id].frames(); ++i)
      frames[id].push_back({sounds[id].samples[2 * i], sounds[id].samples[2 * i + 1]});
  stockBank(std::move(frames));
}

// A format may use up to three doubles and no other type; unused arguments are ignored, and text
// beyond 199 characters is cut off.
std::string line(const char* format, double a, double b = 0.0, double c = 0.0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c);
  return text;
}

}  // namespace

std::string levelReport(const std::vector<RenderedSound>& sounds) {
  stock(sounds);
  std::string report;
  for (int i = 0; i < musicLayerCount; ++i)
    report += sounds[musicLayerIds[i]].name +
              line(": layer alone at its middle gain %.1f LUFS\n", integratedLoudness(mixLayersAlone({i}, 20.0)));
  for (int k = 0; k < levelSequenceLength; ++k) {
    const RenderedSound& piece = sounds[levelSequenceIds[k]];
    // The divisor is the frames in one bar: at 22050 Hz and 100 beats a minute, a beat lasts 0.6
    // s, or 13230 frames.
    const double bars = static_cast<double>(piece.frames()) / (beatsPerBar * 60.0 / 100.0 * sampleRate);
    report += piece.name + line(": piece alone %.1f LUFS, %.0f frames (%.2f bars at 100 a minute)\n",
                                integratedLoudness(mixPieceAlone(k)), static_cast<double>(piece.frames()), bars);
  }
  // The fixed seed keeps the bed the same from run to run, since every effect below is measured
  // against it.
  const double bed = integratedLoudness(mixNineGameBed(20.0, 1));
  report += line("nine-game bed (nine layers and the pieces from mogB): %.1f LUFS\n", bed);
  for (const RenderedSound& s : sounds)
    if (s.kind == SoundKind::Effect) {
      int id = 0;
      while (id < sampleCount && s.name != sampleNames[id]) ++id;
      report += s.name + line(": effect at %.2f, %+.1f dB against the bed\n", s.volume,
                              loudnessOverAll(mixEffectAlone(id, static_cast<float>(s.volume))) - bed);
    }
  // 400 moments of 2205 frames in two channels give 1764000 sums, so about 176 lie above the
  // 99.99th percentile.
  const BusyMoments busy = simulateBusyMoments(400, 2205, 20250101);
  report += line("400 random alignments of nine layers and a piece: 99.99th percentile %.0f, loudest %.0f, "
                 "%.4f%% of sums above 16383\n",
                 busy.percentile9999, busy.loudest, 100.0 * busy.shareOverLimit);
  return report;
}

bool writePreviewMix(const std::vector<RenderedSound>& sounds, double seconds,
                     const std::string& path) {
  std::vector<int> effects;
  for (int id = 0; id < static_cast<int>(sounds.size()); ++id)
    if (sounds[static_cast<size_t>(id)].kind == SoundKind::Effect) effects.push_back(id);
  stock(sounds);
  Random random(7);
  constexpr size_t buffer = 2048;  // frames a device callback fills
  std::vector<int16_t> out;
  // Whole blocks are mixed, so the length rounds up: 1 s at 22050 Hz becomes 11 blocks, or 22528
  // frames.
  for (size_t at = 0; at < static_cast<size_t>(seconds * sampleRate); at += buffer) {
    gameCount = std::min(maxGames, 1 + static_cast<int32_t>(at / (3 * sampleRate)));
    raiseMusicLevel(levelSequenceLength);
    // The empty test must come first, as it guards the modulo below.
    if (!effects.empty() && random.next() % 8 == 0) {
      const int id = effects[random.next() % effects.size()];
      playSample(id, static_cast<float>(sounds[static_cast<size_t>(id)].volume),
                 static_cast<float>(0.5 * random.bipolar()));
    }
    // This must follow playSample and precede the mix, because it grants the voice that the mix
    // takes up.
    syncAudio();
    const std::vector<int16_t> part = mixFrames(buffer);
    out.insert(out.end(), part.begin(), part.end());
  }
  return capture::writeWav(path, out);
}

}  // namespace synth
