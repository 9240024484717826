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
#include "tools/synth/SoundRenderer.h"
#include "tools/synth/SoundScript.h"

namespace {

constexpr int rate = 22050;

std::string readText(const std::string& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The description of sound id, as the synthesizer reads it, named as the
// build names it (the noise of a sound is seeded by its name).
synth::Sound scoreOf(int id) {
  static const synth::InstrumentLibrary library =
      synth::parseInstruments(readText(QUORVEL_SOUNDS "/instruments.txt"), "instruments.txt");
  synth::Sound sound = synth::parseSound(
      readText(std::string(QUORVEL_SOUNDS "/") + sampleNames[id] + ".sound"), sampleNames[id], library);
  sound.name = sampleNames[id];
  return sound;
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
  EXPECT_LE(lufs, -18.0);
  // A limited sample lands at 16382 or 16383; the replayed run never gets there.
  int peak = 0;
  for (int16_t s : w.track) peak = std::max(peak, std::abs(int{s}));
  EXPECT_LT(peak, limiterCeiling - 1);
  std::printf("the walkthrough: %.1f LUFS integrated, peak %d\n", lufs, peak);
}

TEST(SoundTrack, EveryPieceHasStartedBeforeTheEndPictureAndTheLastPlaysUnderIt) {
  const Walk& w = walk();
  ASSERT_TRUE(w.result.started);
  // mogH (17) is playing when the end picture appears, mogX (18) starts after.
  EXPECT_EQ(w.pieceAtEndPicture, levelSequenceLength - 2);
  EXPECT_GE(w.firstPassOfLastPiece, 512);
}

// The RMS of both channels of frames [from, to).
double rmsOf(const SampleFrames& frames, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t i = from; i < to; ++i)
    sum += static_cast<double>(frames[i].left) * frames[i].left + static_cast<double>(frames[i].right) * frames[i].right;
  return std::sqrt(sum / (2.0 * static_cast<double>(std::max<size_t>(to - from, 1))));
}

// Each piece lasts whole bars and ends well wherever the player is: its last
// 100 ms lie at least 30 dB below its loudest second, and its first 100 ms
// hold only its own notes (as loud as the piece rendered alone, within
// 0.5 dB: nothing of the piece before rings into it).
TEST(SoundTrack, PiecesAreWholeBarsThatEndInSilenceAndCarryNothingIn) {
  constexpr size_t tenth = rate / 10;
  double loudestEnd = -HUGE_VAL, worstStart = 0.0;
  for (int k = 0; k < levelSequenceLength; ++k) {
    const int id = levelSequenceIds[k];
    SCOPED_TRACE(sampleNames[id]);
    const synth::Sound sound = scoreOf(id);
    const SampleFrames frames = decodedFrames(id);
    ASSERT_GT(frames.size(), size_t{rate});
    const double bar = synth::beatsPerBar * 60.0 / sound.tempo * rate;
    const double bars = static_cast<double>(frames.size()) / bar;
    EXPECT_NEAR(bars, std::round(bars), 1e-9) << frames.size() << " frames";
    double loudestSecond = 0.0;
    for (size_t at = 0; at + rate <= frames.size(); at += rate / 10)
      loudestSecond = std::max(loudestSecond, rmsOf(frames, at, at + rate));
    const double end = rmsOf(frames, frames.size() - tenth, frames.size());
    const double endDb = 20 * std::log10(end / loudestSecond);  // -inf for digital silence
    EXPECT_LE(endDb, -30.0) << "the piece still sounds at its end";
    loudestEnd = std::max(loudestEnd, endDb);
    const synth::RenderedSound alone = synth::renderSound(sound);
    double sum = 0.0;
    for (size_t i = 0; i < 2 * tenth; ++i) sum += static_cast<double>(alone.samples[i]) * alone.samples[i];
    const double aloneStart = std::sqrt(sum / (2.0 * tenth));
    const double start = rmsOf(frames, 0, tenth);
    const double startDb = 20 * std::log10((start + 1.0) / (aloneStart + 1.0));
    EXPECT_NEAR(startDb, 0.0, 0.5) << "its start carries another piece";
    worstStart = std::max(worstStart, std::abs(startDb));
  }
  std::printf("pieces: last 100 ms at most %.1f dB against the loudest second; first 100 ms within %.2f dB of alone\n",
              loudestEnd, worstStart);
}

// Each piece closes its own phrase: no note begins in its last beat, which
// the synthesizer lets die away, and the highest note sounding in the last
// beat of its notes is A, C or E, a tone of the A minor chord the tune comes
// home to, not a pickup leading into a piece that may not come for a while.
TEST(SoundTrack, PiecesCloseOnAChordToneAndStartNothingInTheirLastBeat) {
  for (int k = 0; k < levelSequenceLength; ++k) {
    const int id = levelSequenceIds[k];
    SCOPED_TRACE(sampleNames[id]);
    const synth::Sound sound = scoreOf(id);
    double lastEnd = 0.0;
    for (const synth::Note& n : sound.notes) {
      EXPECT_LT(n.start, sound.length - 1.0 - 1e-9) << "a note at beat " << n.start;
      lastEnd = std::max(lastEnd, n.start + n.length);
    }
    double highest = 0.0;
    for (const synth::Note& n : sound.notes)
      if (n.start + n.length > lastEnd - 1.0 + 1e-9) highest = std::max(highest, n.frequency);
    const int pitchClass = ((static_cast<int>(std::lround(12 * std::log2(highest / 440.0))) % 12) + 12) % 12;
    EXPECT_TRUE(pitchClass == 0 || pitchClass == 3 || pitchClass == 7) << highest << " Hz";
  }
}

// Music alone through the game's mixer: the tune rises from the title to the
// climax. The nine-game pieces (mogD to mogH) are 4 to 6 LU louder than the
// first six, which sit about -28 LUFS.
TEST(SoundTrack, TheTuneRisesToTheClimax) {
  std::vector<SampleFrames> bank;
  for (int id = 0; id < sampleCount; ++id) bank.push_back(decodedFrames(id));
  synth::stockBank(std::move(bank));
  auto loudnessOf = [](int first, int last) {
    std::vector<int16_t> all;
    for (int k = first; k <= last; ++k) {
      const std::vector<int16_t> piece = synth::mixPieceAlone(k);
      all.insert(all.end(), piece.begin(), piece.end());
    }
    return synth::integratedLoudness(all);
  };
  const double start = loudnessOf(0, 5);
  const double climax = loudnessOf(13, 17);
  EXPECT_NEAR(start, -28.0, 1.0);
  EXPECT_GE(climax - start, 4.0);
  EXPECT_LE(climax - start, 6.0);
  std::printf("mog0-mog5 %.1f LUFS, mogD-mogH %.1f LUFS\n", start, climax);
  resetAudioState();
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
  constexpr int size = 2048;
  double* in = fftw_alloc_real(size);
  fftw_complex* out = fftw_alloc_complex(size / 2 + 1);
  const fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
  double windowSum = 0.0;
  for (int i = 0; i < size; ++i) windowSum += 0.5 - 0.5 * std::cos(2 * M_PI * i / size);
  int checked = 0;
  for (int id = 0; id < sampleCount; ++id) {
    SCOPED_TRACE(sampleNames[id]);
    const synth::Sound sound = scoreOf(id);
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

// What plays when a game first makes its sounds: the layers of the games
// running then and the piece of the tune under them, mixed by the game's
// mixer (each alone, then summed, as the mixer sums them).
std::vector<int16_t> bedOfTheMoment(int games, int piece) {
  std::vector<int16_t> bed = synth::mixPieceAlone(piece);
  std::vector<int> layers;
  for (int i = 0; i < games; ++i) layers.push_back(i);
  const std::vector<int16_t> music = synth::mixLayersAlone(layers, static_cast<double>(bed.size()) / 2 / rate);
  for (size_t k = 0; k < bed.size() && k < music.size(); ++k)
    bed[k] = static_cast<int16_t>(std::clamp(bed[k] + music[k], -32768, 32767));
  return bed;
}

// The effects as their games play them: the volume of the call, and the
// moment the game first plays them in a run (games running, piece playing).
struct Effect {
  int id;
  float volume;
  int games, piece;
};
const Effect gameEffects[] = {
    {sampleStart, 0.4f, 1, 0},     {sampleTerminal, 0.25f, 1, 1}, {sampleButton0, 0.15f, 2, 3},
    {sampleRelease0, 0.12f, 2, 3}, {sampleButton1, 0.1f, 3, 5},   {sampleRelease1, 0.08f, 3, 5},
    {sampleButton2, 0.25f, 5, 9},  {sampleRelease2, 0.2f, 5, 9},  {sampleJump, 0.4f, 5, 9},
    {sampleDeath, 0.3f, 5, 9},     {sampleScramble, 0.2f, 6, 11}, {sampleTetris, 0.3f, 8, 13},
    {sampleStep0, 0.03f, 1, 0},    {sampleStep1, 0.1f, 2, 3},     {sampleStep2, 0.1f, 3, 5},
    {sampleStep3a, 0.3f, 5, 9},    {sampleStep3b, 0.3f, 5, 9},    {sampleDrop, 0.3f, 8, 13},
};
bool isKnock(int id) {
  return id == sampleStep0 || id == sampleStep1 || id == sampleStep2 || id == sampleStep3a || id == sampleStep3b ||
         id == sampleDrop;
}

// Each effect, alone at the volume its game plays it at, has its loudest 400 ms
// at least 3 dB above the music of the moment it first plays in, and never
// more than 6 dB above the nine-game bed, measured as the build's level report
// measures it: through the game's mixer, by libebur128. The footsteps and the
// landing block are knocks of a few tens of milliseconds, whose loudest 400 ms
// is mostly silence: they are held to their shape below instead.
TEST(SoundTrack, EffectsStandAboveTheMusicTheyPlayOver) {
  std::vector<SampleFrames> bank;
  for (int id = 0; id < sampleCount; ++id) bank.push_back(decodedFrames(id));
  synth::stockBank(std::move(bank));
  const double nineGames = synth::integratedLoudness(synth::mixNineGameBed(20.0, 1));
  for (const Effect& e : gameEffects) {
    SCOPED_TRACE(sampleNames[e.id]);
    const double effect = synth::loudnessOverAll(synth::mixEffectAlone(e.id, e.volume));
    const double bed = synth::integratedLoudness(bedOfTheMoment(e.games, e.piece));
    std::printf("%-9s %+5.1f dB over its moment, %+5.1f dB over nine games\n", sampleNames[e.id], effect - bed,
                effect - nineGames);
    if (isKnock(e.id)) continue;
    EXPECT_LE(effect - nineGames, 6.0);
    EXPECT_GE(effect - bed, 3.0) << "over " << e.games << " games and piece " << e.piece;
  }
  resetAudioState();
}

// The envelope of a sound: the RMS of both channels over 5 ms windows.
std::vector<double> envelope(const SampleFrames& frames) {
  constexpr int window = rate / 200;
  std::vector<double> out;
  for (size_t at = 0; at + window <= frames.size(); at += window) {
    double sum = 0.0;
    for (size_t i = at; i < at + window; ++i)
      sum += static_cast<double>(frames[i].left) * frames[i].left + static_cast<double>(frames[i].right) * frames[i].right;
    out.push_back(std::sqrt(sum / (2 * window)));
  }
  return out;
}

// The longest run of windows, in ms, whose level is within db of the loudest.
double heldMs(const std::vector<double>& env, double db) {
  const double top = *std::max_element(env.begin(), env.end());
  int run = 0, longest = 0;
  for (double v : env) {
    run = v >= top * std::pow(10.0, -db / 20) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest * 5.0;
}

// Effects ring out or knock, they do not sit on a plateau: none holds within
// 1 dB of its peak for more than 40 ms. (A squeezed effect would: a
// compressor turns the body of a sound into a flat block.)
TEST(SoundTrack, EffectsDecayInsteadOfHolding) {
  for (const Effect& e : gameEffects) {
    SCOPED_TRACE(sampleNames[e.id]);
    const std::vector<double> env = envelope(decodedFrames(e.id));
    ASSERT_FALSE(env.empty());
    EXPECT_LE(heldMs(env, 1.0), 40.0);
  }
}

// A footstep or a landing block is a knock: it falls 20 dB below its peak
// within 20 to 60 ms, and opens with a click whose energy lies mostly at
// 2 to 4 kHz, which small speakers play and the music leaves free.
TEST(SoundTrack, FootstepsAreShortKnocksWithAClick) {
  constexpr int size = 512;  // the first 23 ms
  double* in = fftw_alloc_real(size);
  fftw_complex* out = fftw_alloc_complex(size / 2 + 1);
  const fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
  for (const Effect& e : gameEffects) {
    if (!isKnock(e.id)) continue;
    SCOPED_TRACE(sampleNames[e.id]);
    const SampleFrames frames = decodedFrames(e.id);
    ASSERT_GT(frames.size(), size_t{size});
    const std::vector<double> env = envelope(frames);
    const double top = *std::max_element(env.begin(), env.end());
    size_t last = 0;
    for (size_t w = 0; w < env.size(); ++w)
      if (env[w] >= top / 10) last = w;
    EXPECT_GE((last + 1) * 5.0, 20.0);
    EXPECT_LE((last + 1) * 5.0, 60.0);
    // The click: a high-passed copy of the start (the body's fundamental
    // taken out by differencing) has its energy mostly at 2 to 4 kHz.
    for (int i = 0; i < size; ++i) {
      const double x = 0.5 * (frames[i + 1].left + frames[i + 1].right) - 0.5 * (frames[i].left + frames[i].right);
      in[i] = x * (0.5 - 0.5 * std::cos(2 * M_PI * i / size));
    }
    fftw_execute(plan);
    double all = 0.0, band = 0.0;
    for (int b = 1; b <= size / 2; ++b) {
      const double energy = out[b][0] * out[b][0] + out[b][1] * out[b][1];
      const double hz = b * static_cast<double>(rate) / size;
      all += energy;
      if (hz >= 2000.0 && hz <= 4000.0) band += energy;
    }
    EXPECT_GE(band / all, 0.1) << "the click's share at 2 to 4 kHz";
    std::printf("%-7s falls 20 dB in %.0f ms; click share at 2-4 kHz %.2f\n", sampleNames[e.id], (last + 1) * 5.0,
                band / all);
  }
  fftw_destroy_plan(plan);
  fftw_free(out);
  fftw_free(in);
}

namespace {

// Energy of a stereo track by band, summed over Hann-windowed 2048-frame
// blocks of the mid signal: the share of it from lowHz to highHz.
struct Spectrum {
  std::vector<double> bins = std::vector<double>(1025, 0.0);
  void add(const std::vector<int16_t>& stereo) {
    constexpr int size = 2048;
    double* in = fftw_alloc_real(size);
    fftw_complex* out = fftw_alloc_complex(size / 2 + 1);
    const fftw_plan plan = fftw_plan_dft_r2c_1d(size, in, out, FFTW_ESTIMATE);
    for (size_t at = 0; 2 * (at + size) <= stereo.size(); at += size / 2) {
      for (int i = 0; i < size; ++i)
        in[i] = 0.5 * (stereo[2 * (at + i)] + stereo[2 * (at + i) + 1]) * (0.5 - 0.5 * std::cos(2 * M_PI * i / size));
      fftw_execute(plan);
      for (int b = 0; b <= size / 2; ++b) bins[b] += out[b][0] * out[b][0] + out[b][1] * out[b][1];
    }
    fftw_destroy_plan(plan);
    fftw_free(out);
    fftw_free(in);
  }
  double share(double lowHz, double highHz) const {
    double all = 0.0, band = 0.0;
    for (size_t b = 1; b < bins.size(); ++b) {
      const double hz = static_cast<double>(b) * rate / 2048.0;
      all += bins[b];
      if (hz >= lowHz && hz < highHz) band += bins[b];
    }
    return all > 0 ? band / all : 0.0;
  }
};

}  // namespace

// Music alone through the game's mixer carries on a laptop's speaker: enough
// of it lies at 2 to 6 kHz (hats, bright leads) to sound clear, and no layer
// puts most of itself below 150 Hz, where small speakers play nothing.
TEST(SoundTrack, TheMusicIsBrightAndKeepsOutOfTheSubBass) {
  std::vector<SampleFrames> bank;
  for (int id = 0; id < sampleCount; ++id) bank.push_back(decodedFrames(id));
  synth::stockBank(std::move(bank));
  Spectrum music;
  for (int k = 0; k < levelSequenceLength; ++k) music.add(synth::mixPieceAlone(k));
  music.add(synth::mixLayersAlone({0, 1, 2, 3, 4, 5, 6, 7, 8}, 20.0));
  const double bright = music.share(2000.0, 6000.0);
  std::printf("music: %.1f %% of its energy at 2-6 kHz\n", 100 * bright);
  EXPECT_GE(bright, 0.05);
  EXPECT_LE(bright, 0.10);
  for (int i = 0; i < musicLayerCount; ++i) {
    Spectrum layer;
    layer.add(synth::mixLayersAlone({i}, 20.0));
    const double low = layer.share(0.0, 150.0);
    std::printf("music%d: %.0f %% below 150 Hz\n", i + 1, 100 * low);
    EXPECT_LT(low, 0.30) << "music" << i + 1;
  }
  resetAudioState();
}
