// SoundTrackDataTest.cpp -- the generated sounds in the game's own mixer: the
// SPDX-License-Identifier: MIT
// replayed walkthrough's loudness and its level sequence, the pieces' bars,
// the budget of a full screen, no folded-back frequencies, where the
// footsteps' energy lies and how far the effects stand above the music.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <fftw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "audio/AudioState.h"
#include "audio/Mixer.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "platform/HeadlessPlatform.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/Replay.h"
#include "tools/synth/MixerProbe.h"
#include "tools/synth/NoteRenderer.h"
#include "tools/synth/SoundScript.h"

namespace {

constexpr int rate = 22050;

std::string readText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The walkthrough replayed once with its sound track, noting the level
// sequence's piece at every pass and when the end picture first showed.
struct Walk {
  ReplayResult result;
  std::vector<int16_t> track;
  int32_t pieceAtEndPicture = -1;  // sequenceIndex in the first pass that shows the end picture
  int32_t firstPassOfLastPiece = -1;  // endPhase in the first pass in which the last piece plays
};

const Walk& walk() {
  static Walk w;
  static bool done = false;
  if (done) return w;
  done = true;
  KeyScript script;
  std::string error;
  EXPECT_TRUE(parseKeyScript(readText(std::string(QUORVEL_RUN_SCRIPTS) + "/walkthrough.keys"), script, error));
  ReplayOptions options;
  options.display.seed = 20261218;
  options.captureAudio = true;
  options.hashFrames = false;
  options.afterPass = [] {
    if (endPhase >= 512 && w.pieceAtEndPicture < 0) w.pieceAtEndPicture = sequenceIndex;
    if (sequenceIndex >= levelSequenceLength - 1 && w.firstPassOfLastPiece < 0) w.firstPassOfLastPiece = endPhase;
  };
  w.result = replay(script, options);
  w.track = headless::audioTrack();
  return w;
}

SampleFrames decodedFrames(int id) { return loadSampleFile(std::string("dat/samples/") + sampleNames[id] + ".ogg"); }

}  // namespace

TEST(SoundTrack, TheWalkthroughIsAtBroadcastLoudnessAndNeverLimited) {
  const Walk& w = walk();
  ASSERT_TRUE(w.result.started);
  ASSERT_GT(w.track.size(), size_t{2 * rate * 60});
  const double lufs = synth::integratedLoudness(w.track);
  EXPECT_GE(lufs, -23.0);
  EXPECT_LE(lufs, -20.0);
  // A limited sample lands at 16382 or 16383; the replayed run never gets there.
  int peak = 0;
  for (int16_t s : w.track) peak = std::max(peak, std::abs(int{s}));
  EXPECT_LT(peak, limiterCeiling - 1);
}

TEST(SoundTrack, EveryPieceHasStartedBeforeTheEndPictureAndTheLastPlaysUnderIt) {
  const Walk& w = walk();
  ASSERT_TRUE(w.result.started);
  // mogH (17) is playing when the end picture appears, mogX (18) starts after.
  EXPECT_EQ(w.pieceAtEndPicture, levelSequenceLength - 2);
  EXPECT_GE(w.firstPassOfLastPiece, 512);
}

TEST(SoundTrack, PiecesAreWholeBarsThatEndInSilenceOrRunOnIntoTheNext) {
  const synth::InstrumentLibrary library =
      synth::parseInstruments(readText(QUORVEL_SOUNDS "/instruments.txt"), "instruments.txt");
  constexpr int tenMs = rate / 100;
  for (int k = 0; k < levelSequenceLength; ++k) {
    const int id = levelSequenceIds[k];
    SCOPED_TRACE(sampleNames[id]);
    const synth::Sound sound = synth::parseSound(
        readText(std::string(QUORVEL_SOUNDS "/") + sampleNames[id] + ".sound"), sampleNames[id], library);
    const SampleFrames frames = decodedFrames(id);
    ASSERT_GT(frames.size(), size_t{rate});
    const double bar = synth::beatsPerBar * 60.0 / sound.tempo * rate;
    const double bars = static_cast<double>(frames.size()) / bar;
    EXPECT_NEAR(bars, std::round(bars), 1e-9) << frames.size() << " frames";
    int peak = 0, lastPeak = 0;
    for (const StereoFrame& f : frames) peak = std::max({peak, std::abs(int{f.left}), std::abs(int{f.right})});
    for (size_t i = frames.size() - tenMs; i < frames.size(); ++i)
      lastPeak = std::max({lastPeak, std::abs(int{frames[i].left}), std::abs(int{frames[i].right})});
    if (lastPeak <= peak / 1000) continue;  // silent: below -60 dB of its peak
    ASSERT_LT(k + 1, levelSequenceLength) << "the last piece must end in silence";
    // Otherwise its last frame steps into the next piece's first no more than
    // its own sound steps from frame to frame near the end.
    const SampleFrames next = decodedFrames(levelSequenceIds[k + 1]);
    ASSERT_FALSE(next.empty());
    int steps = 0;
    for (size_t i = frames.size() - 32; i + 1 < frames.size(); ++i)
      steps = std::max({steps, std::abs(frames[i + 1].left - frames[i].left), std::abs(frames[i + 1].right - frames[i].right)});
    const StereoFrame& last = frames.back();
    EXPECT_LE(std::abs(next[0].left - last.left), 2 * steps + 16);
    EXPECT_LE(std::abs(next[0].right - last.right), 2 * steps + 16);
  }
}

// Nine layers and a piece at many random alignments, through the game's
// mixer: the limiter is for the rare moment, not the usual one.
TEST(SoundTrack, AFullScreenStaysBelowTheLimiterAlmostAlways) {
  std::vector<SampleFrames> bank;
  for (int id = 0; id < sampleCount; ++id) bank.push_back(decodedFrames(id));
  synth::stockBank(std::move(bank));
  const synth::BusyMoments busy = synth::simulateBusyMoments(200, 2205, 99);
  EXPECT_LT(busy.percentile9999, limiterCeiling);
  EXPECT_GT(busy.percentile9999, limiterCeiling / 4);  // and the mix is not needlessly quiet
  resetAudioState();
}

// No file holds energy above -60 dBFS above the highest frequency its notes
// can reach: anything there folded back from beyond half the sample rate.
TEST(SoundTrack, NoFileHasEnergyWhereItsNotesCannotReach) {
  const synth::InstrumentLibrary library =
      synth::parseInstruments(readText(QUORVEL_SOUNDS "/instruments.txt"), "instruments.txt");
  constexpr int size = 2048;
  double* in = fftw_alloc_real(size);
  fftw_complex* out = fftw_alloc_complex(size / 2 + 1);
  const fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
  double windowSum = 0.0;
  for (int i = 0; i < size; ++i) windowSum += 0.5 - 0.5 * std::cos(2 * M_PI * i / size);
  int checked = 0;
  for (int id = 0; id < sampleCount; ++id) {
    SCOPED_TRACE(sampleNames[id]);
    const synth::Sound sound = synth::parseSound(
        readText(std::string(QUORVEL_SOUNDS "/") + sampleNames[id] + ".sound"), sampleNames[id], library);
    double reach = 0.0;
    for (const synth::Note& n : sound.notes)
      reach = std::max(reach, synth::highestFrequency(sound.instruments[n.instrument], n.frequency));
    if (reach >= rate / 2.0 - 1) continue;  // noise or a wave that reaches everything
    ++checked;
    const int firstBin = static_cast<int>(std::ceil((reach * 1.03 + 50.0) * size / rate));
    const SampleFrames frames = decodedFrames(id);
    double worst = -200.0, worstHz = 0.0;
    for (size_t at = 0; at + size <= frames.size(); at += size / 2)
      for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < size; ++i) {
          const StereoFrame& f = frames[at + i];
          in[i] = (c ? f.right : f.left) / 32768.0 * (0.5 - 0.5 * std::cos(2 * M_PI * i / size));
        }
        fftw_execute(plan);
        for (int b = firstBin; b <= size / 2; ++b) {
          // A full-scale sine in the middle of a bin reads 0 dBFS.
          const double level = 20 * std::log10(std::hypot(out[b][0], out[b][1]) * 2 / windowSum + 1e-12);
          if (level > worst) {
            worst = level;
            worstHz = b * static_cast<double>(rate) / size;
          }
        }
      }
    EXPECT_LT(worst, -60.0) << "at " << worstHz << " Hz, above the reach of " << reach << " Hz";
  }
  EXPECT_GT(checked, 3);
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
}

// Footsteps and the landing block carry on small speakers: most of their
// energy lies between 300 Hz and 3 kHz, not in a thump below it.
TEST(SoundTrack, FootstepsAndTheDropSoundInTheMiddleOfTheHearingRange) {
  for (int id : {sampleStep0, sampleStep1, sampleStep2, sampleStep3a, sampleStep3b, sampleDrop}) {
    SCOPED_TRACE(sampleNames[id]);
    const SampleFrames frames = decodedFrames(id);
    ASSERT_FALSE(frames.empty());
    int size = 1;
    while (size < static_cast<int>(frames.size())) size *= 2;
    double* in = fftw_alloc_real(size);
    fftw_complex* out = fftw_alloc_complex(size / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
    for (int i = 0; i < size; ++i)
      in[i] = i < static_cast<int>(frames.size()) ? 0.5 * (frames[i].left + frames[i].right) : 0.0;
    fftw_execute(plan);
    double all = 0.0, middle = 0.0;
    for (int b = 0; b <= size / 2; ++b) {
      const double energy = out[b][0] * out[b][0] + out[b][1] * out[b][1];
      const double hz = b * static_cast<double>(rate) / size;
      all += energy;
      if (hz >= 300.0 && hz <= 3000.0) middle += energy;
    }
    EXPECT_GE(middle / all, 0.75);
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
  }
}

// Each of these effects, alone at the volume its game plays it at, has its
// loudest 400 ms 3 to 6 dB above the nine-game bed, measured as the build's
// level report measures it: through the game's mixer, by libebur128.
TEST(SoundTrack, EffectsStandThreeToSixDecibelsAboveTheNineGameBed) {
  std::vector<SampleFrames> bank;
  for (int id = 0; id < sampleCount; ++id) bank.push_back(decodedFrames(id));
  synth::stockBank(std::move(bank));
  const double bed = synth::integratedLoudness(synth::mixNineGameBed(20.0, 1));
  const struct {
    int id;
    float volume;
  } effects[] = {
      {sampleStart, 0.4f},   {sampleTerminal, 0.25f}, {sampleButton0, 0.15f}, {sampleRelease0, 0.12f},
      {sampleButton1, 0.1f}, {sampleButton2, 0.25f},  {sampleRelease2, 0.2f}, {sampleStep3a, 0.3f},
      {sampleStep3b, 0.3f},  {sampleJump, 0.4f},      {sampleDeath, 0.3f},    {sampleScramble, 0.2f},
      {sampleDrop, 0.3f},    {sampleTetris, 0.3f},
  };
  for (const auto& e : effects) {
    const double above = synth::loudnessOverAll(synth::mixEffectAlone(e.id, e.volume)) - bed;
    EXPECT_GE(above, 3.0) << sampleNames[e.id];
    EXPECT_LE(above, 6.0) << sampleNames[e.id];
  }
  resetAudioState();
}
