// SynthTest.cpp -- the description format, and how loops and effects come out of the renderer.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tools/synth/SoundRenderer.h"
#include "tools/synth/SoundScript.h"

using namespace synth;

namespace {

const InstrumentLibrary library = parseInstruments(
    "instrument tone  # a plain held sine\n"
    "  envelope 0.01 1 1 0.05\n"
    "end\n"
    "instrument ping from tone\n"
    "  envelope 0.002 0.3 0 0.05\n"
    "end\n",
    "test.txt");

Sound parse(const std::string& text) { return parseSound(text, "t.sound", library); }

std::string errorOf(const std::string& text) {
  try {
    parse(text);
  } catch (const ScriptError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(SoundScript, PitchNamesAndFrequencies) {
  const struct {
    const char* token;
    double hz;
  } cases[] = {{"A4", 440.0}, {"A0", 27.5},      {"C4", 261.6256}, {"C#5", 554.3653},
               {"Db5", 554.3653}, {"Bb2", 116.5409}, {"B3", 246.9417}, {"97.5hz", 97.5}};
  for (const auto& c : cases) EXPECT_NEAR(pitchFrequency(c.token), c.hz, 1e-3) << c.token;
  for (const char* bad : {"H4", "A", "A#", "A10", "a4x", "0hz", "hz"})
    EXPECT_THROW(pitchFrequency(bad), ScriptError) << bad;
}

TEST(SoundScript, SequencesHoldRestChordAndRepeat) {
  const Sound s = parse(
      "kind piece\nlength 8\n"
      "seq ping 1 0.5 0.7 x2 : A4 - . C5+E5 | -\n"
      "note tone 0 2 F#4 0.5 -0.25  # the sharp is a note, this is a comment\n");
  ASSERT_EQ(s.notes.size(), 7u);
  struct Expected {
    double start, length, hz;
  };
  // Each pass of the pattern takes five steps of half a beat.
  const Expected expected[] = {{1.0, 1.0, 440.0}, {2.5, 1.0, 523.2511}, {2.5, 1.0, 659.2551},
                               {3.5, 1.0, 440.0}, {5.0, 1.0, 523.2511}, {5.0, 1.0, 659.2551},
                               {0.0, 2.0, 369.9944}};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_DOUBLE_EQ(s.notes[i].start, expected[i].start) << i;
    EXPECT_DOUBLE_EQ(s.notes[i].length, expected[i].length) << i;
    EXPECT_NEAR(s.notes[i].frequency, expected[i].hz, 1e-3) << i;
  }
  EXPECT_DOUBLE_EQ(s.notes[0].velocity, 0.7);
  EXPECT_DOUBLE_EQ(s.notes[6].pan, -0.25);
  // Two instruments were used, each copied into the sound once.
  EXPECT_EQ(s.instruments.size(), 2u);
  EXPECT_EQ(s.instruments[s.notes[0].instrument].name, "ping");
}

TEST(SoundScript, MistakesAreReportedWithFileAndLine) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"length 4\nnote drum 0 1 A4\n", "t.sound:2: unknown instrument: drum"},
      {"length 4\nnote tone 0 1 H4\n", "t.sound:2: not a pitch: H4"},
      {"length 4\nseq tone 0 1 1 : - A4\n", "t.sound:2: '-' has no note to hold"},
      {"length 4\npeak loud\n", "t.sound:2: not a number: loud"},
      {"kind loop\nlength 4\nnote tone 4 1 A4\n", "t.sound:3: a loop's notes must start before its length"},
      {"length 4\ninstrument x\n  wave sine\n", "t.sound:3: instrument x has no 'end'"},
      {"length 4\ninstrument x\n  wobble 3\nend\n", "t.sound:3: unknown instrument setting: wobble"},
      {"note tone 0 1 A4\n", "t.sound:1: the sound has no 'length'"},
  };
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.text), c.message) << c.text;
}

// A held note that starts near the end of the period rings on past the wrap:
// the loop must carry it into its first frames without a step.
TEST(SoundRenderer, LoopIsOnePeriodOfItsSteadyState) {
  Sound s = parse("kind loop\ntempo 60\nlength 2\npeak 10000\nnote tone 1.5 1.0 A3\n");
  s.name = "loop";
  const RenderedSound r = renderSound(s);
  ASSERT_EQ(r.frames(), size_t{2 * sampleRate});
  EXPECT_EQ(r.peak(), 10000);
  // Every step of a 220 Hz sine at this peak, the wrap included, stays below
  // 2 pi 220 / 22050 of the peak.
  const int largestSineStep = static_cast<int>(std::ceil(10000 * 2 * 3.14159265 * 220 / sampleRate)) + 1;
  const size_t n = r.frames();
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < 2; ++c)
      ASSERT_LE(std::abs(r.samples[2 * ((i + 1) % n) + c] - r.samples[2 * i + c]), largestSineStep)
          << "at frame " << i;
  // The note sounds for half the loop and is silent (released) for the rest.
  size_t silent = 0;
  for (size_t i = 0; i < n; ++i) silent += std::abs(r.samples[2 * i]) < 20;
  EXPECT_NEAR(static_cast<double>(silent) / n, 0.45, 0.05);
}

TEST(SoundRenderer, EffectsRingOutAndNeverReachTwoSeconds) {
  Sound shortPing = parse("tempo 60\nlength 0.1\npeak 20000\nnote ping 0 0.1 A4\n");
  shortPing.name = "ping";
  const RenderedSound ping = renderSound(shortPing);
  EXPECT_EQ(ping.peak(), 20000);
  // Trimmed where it has died away, well before its maximal tail.
  EXPECT_LT(ping.frames(), size_t{sampleRate} / 2);
  EXPECT_LE(std::abs(ping.samples[ping.samples.size() - 2]), 10);

  Sound drone = parse("tempo 60\nlength 5\nnote tone 0 5 A4\n");
  drone.name = "drone";
  const RenderedSound cut = renderSound(drone);
  EXPECT_LT(cut.frames(), size_t{2 * sampleRate});
  EXPECT_GT(cut.frames(), size_t{19 * sampleRate / 10});
  EXPECT_LE(std::abs(cut.samples[cut.samples.size() - 2]), 10);
}

// A compressed ping keeps its mastered peak and lifts the body of its decay,
// without a step anywhere: the gain falls before a loud frame, not on it.
TEST(SoundRenderer, CompressionLiftsTheDecayAndKeepsThePeak) {
  auto loudestNear = [](const RenderedSound& r, double seconds) {
    int loudest = 0;
    for (size_t i = static_cast<size_t>((seconds - 0.01) * sampleRate); i < static_cast<size_t>((seconds + 0.01) * sampleRate); ++i)
      loudest = std::max(loudest, std::abs(int{r.samples[2 * i]}));
    return loudest;
  };
  Sound plain = parse("tempo 60\nlength 0.3\npeak 20000\nnote ping 0 0.3 A4\n");
  plain.name = "ping";
  Sound squeezed = parse("tempo 60\nlength 0.3\npeak 20000\ncompress 12\nnote ping 0 0.3 A4\n");
  squeezed.name = "ping";
  EXPECT_DOUBLE_EQ(squeezed.compressor.decibels, 12.0);
  const RenderedSound before = renderSound(plain), after = renderSound(squeezed);
  EXPECT_EQ(after.peak(), 20000);
  // 100 ms in, the ping has fallen by 20 dB; 12 dB of that comes back.
  EXPECT_LT(loudestNear(before, 0.1), 20000 / 6);
  EXPECT_GT(loudestNear(after, 0.1), 20000 / 3);
  // No step beyond a full-scale sine's, with a quarter more for the attack
  // and the gain's own movement.
  const int largestStep = static_cast<int>(std::ceil(1.25 * 20000 * 2 * 3.14159265 * 440 / sampleRate));
  for (size_t i = 2; i < after.samples.size(); i += 2)
    ASSERT_LE(std::abs(after.samples[i] - after.samples[i - 2]), largestStep) << "at frame " << i / 2;
}
