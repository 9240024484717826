// MusicTest.cpp -- the nine music layers and the level sequence.
// SPDX-License-Identifier: MIT
//
// Worked constants: 0.3f = 0.300000011920929, 0.34f = 0.340000003576279,
// 0.00005f = 13743895 / 2^38 = 4.99999987369e-05.
#include <cmath>
#include <cstdlib>

#include "core/CoreState.h"
#include "core/GameRandom.h"
#include "tests/audio/AudioTestSupport.h"

namespace {

// Every layer sample: frames of (1000, -1000), so a = int16(trunc(1000 x 0.3f))
// = trunc(300.0000119) = 300 and b = -300.
void setLayerSamples(int frames) {
  for (int i = 0; i < musicLayerCount; ++i) setSample(musicLayerIds[i], constantFrames(frames, 1000, -1000));
}

// gameCount and musicLevel reach the mixer through syncAudio and the next
// callback's hand-over.
void handOverCounts(int games, int level) {
  gameCount = games;
  raiseMusicLevel(level);
  syncAudio();
}

}  // namespace

class Layers : public AudioTest {};

TEST_F(Layers, AsManyLayersPlayAsGamesRun) {
  struct Case { int gameCount; int layers; };
  const Case cases[] = {{0, 0}, {1, 1}, {3, 3}, {8, 8}, {9, 9}, {endBegunGameCount, 9}, {12, 9}};
  for (const Case& c : cases) {
    resetAudioState();
    setLayerSamples(5000);
    handOverCounts(c.gameCount, 0);
    mixFrames(100);
    EXPECT_EQ(mixerGameCount, c.gameCount);
    for (int i = 0; i < musicLayerCount; ++i)
      EXPECT_EQ(layerPosition[i], i < c.layers ? 100 : 0) << "gameCount " << c.gameCount << " layer " << i;
  }
}

TEST_F(Layers, TheMixerSeesGameCountOnlyThroughTheHandOver) {
  setLayerSamples(5000);
  gameCount = 3;
  mixFrames(10);  // no syncAudio yet: handOffSeen is false
  EXPECT_EQ(mixerGameCount, 0);
  EXPECT_EQ(layerPosition[0], 0);
  syncAudio();
  gameCount = 5;  // after the pass's syncAudio: heard one pass later
  mixFrames(10);
  EXPECT_EQ(mixerGameCount, 3);
  EXPECT_EQ(layerPosition[2], 10);
  EXPECT_EQ(layerPosition[3], 0);
}

TEST_F(Layers, ALayerLoopsAndKeepsItsOwnPosition) {
  setSample(sampleMusic1, constantFrames(5, 1000, -1000));
  setSample(sampleMusic2, constantFrames(5000, 1000, -1000));
  handOverCounts(1, 0);
  mixFrames(12);
  // Frames 0-4 use positions 0-4, frame 5 wraps to 0, ..., frame 11 uses 1.
  EXPECT_EQ(layerPosition[0], 2);
  EXPECT_EQ(layerPosition[1], 0);
  handOverCounts(2, 0);
  mixFrames(7);
  EXPECT_EQ(layerPosition[0], 4);  // 2 + 7 = 9, less one lap of 5
  EXPECT_EQ(layerPosition[1], 7);  // the later layer starts from its own 0
}

TEST_F(Layers, ALayerNotLoadedEndsTheLayerLoop) {
  setLayerSamples(5000);
  loaderCount = loadedCount = 13;  // "music1" 1, "music2" 6, "music3" 12 are loaded; "music4" 18 not
  handOverCounts(9, 0);
  mixFrames(20);
  const int expected[musicLayerCount] = {20, 20, 20, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < musicLayerCount; ++i) EXPECT_EQ(layerPosition[i], expected[i]) << i;
}

TEST_F(Layers, AnEmptyLayerIsSilentAndTheOthersPlayOn) {
  setLayerSamples(5000);
  setSample(sampleMusic2, SampleFrames());  // its file failed to decode
  handOverCounts(3, 0);
  mixFrames(20);
  EXPECT_EQ(layerPosition[0], 20);
  EXPECT_EQ(layerPosition[1], 0);
  EXPECT_EQ(layerGain[1], 0.0f);
  EXPECT_EQ(layerPosition[2], 20);
}

TEST_F(Layers, ALayersFrameIsScaledByPointThreeAndItsGain) {
  setLayerSamples(5000);
  layerGain[0] = 0.5f;
  layerTarget[0] = 0.5f;
  handOverCounts(1, 0);
  const std::vector<StereoFrame> out = mixFrames(1);
  // trunc(0.5 x 300) = 150; the right channel trunc(0.5 x -300) = -150.
  EXPECT_EQ(out[0].left, 150);
  EXPECT_EQ(out[0].right, -150);
}

TEST_F(Layers, TheGainFadesInTowardARandomTarget) {
  setLayerSamples(200000);
  handOverCounts(2, 0);
  mixFrames(1);
  // Frame 0: gain and target are 0, d = 0 < 0.00005, so each layer draws a
  // target. The mixer's generator (seed 0x2545F491) gives 28 then 17:
  // 0.75 + 28/128 for layer 0, 0.75 + 17/128 for layer 1 (frame, then layer).
  EXPECT_EQ(layerGain[0], 0.0f);
  EXPECT_EQ(layerTarget[0], 0.96875f);
  EXPECT_EQ(layerTarget[1], 0.8828125f);

  mixFrames(1);
  // Frame 1: d = 0.96875; gain = 0.96875 x 13743895 / 2^38 = 426060745 / 2^43,
  // kept exactly in double (as a float it would round to 13314398 / 2^38).
  EXPECT_EQ(layerGain[0], 426060745 * 0x1p-43);
  mixFrames(1);
  // Frame 2: d = float(0.96875 - 4.84375e-05) = 0.96870160102844238;
  // gain + d x 0.00005f in double.
  EXPECT_EQ(layerGain[0], 0x1.9650228d8bf50p-14);
  mixFrames(21);
  // Frame 23, the same steps on: 0.0011134499596410143.
  EXPECT_EQ(layerGain[0], 0x1.23e25ca649bddp-10);

  // Over four seconds the gain rises steadily: 0.96875 (1 - (1 - 0.00005)^n),
  // at n = 88200 about 0.957, never past the target.
  float previous = layerGain[0];
  for (int buffer = 0; buffer < 43; ++buffer) {
    mixFrames(2048);
    EXPECT_GT(layerGain[0], previous);
    EXPECT_LT(layerGain[0], layerTarget[0]);
    previous = layerGain[0];
  }
  EXPECT_NEAR(layerGain[0], 0.957, 0.002);
  EXPECT_EQ(layerTarget[0], 0.96875f);
  // And both layers are heard: 300 x 0.957 = 287 from layer 0, and layer 1,
  // at 0.8828125 (1 - e^-4.41) = 0.872, adds 261.
  const std::vector<StereoFrame> out = mixFrames(1);
  EXPECT_NEAR(out[0].left, 287 + 261, 3);
  EXPECT_NEAR(out[0].right, -(287 + 261), 3);
}

// Each frame the distance d to the target shrinks by the factor 1 - s
// (s = 0.00005f), so from a distance d0 the gain is within 0.00005f of its
// target after about ln(d0 / 0.00005) / -ln(1 - s) frames, and then draws the
// next target. (A gain stored as a float stops moving once d x s is below
// half its float step, at d about 6e-4, and never draws again.)
TEST_F(Layers, TheGainWandersFromTargetToTarget) {
  const double s = 0.00005f;
  setLayerSamples(5000);
  handOverCounts(1, 0);
  mixFrames(1);  // frame 0 draws the first target: 28 -> 0.96875
  ASSERT_EQ(layerTarget[0], 0.96875f);
  // The generator's next values are 17 and 3 (DrawsFromTheTopFiveBitsOfA32BitLcg).
  for (int r : {17, 3}) {
    SCOPED_TRACE(r);
    const double d0 = std::fabs(layerTarget[0] - layerGain[0]);
    // The frame k frames from now steps with d0 (1 - s)^(k - 1): the first k
    // with that below 0.00005 is floor(frames) + 2.
    const int frames = static_cast<int>(std::log(d0 / s) / -std::log1p(-s)) + 2;
    const uint32_t before = layerRandomState;
    const float oldTarget = layerTarget[0];
    mixFrames(frames - 2);  // one frame short of the earliest the rounding allows
    EXPECT_EQ(layerRandomState, before);
    EXPECT_EQ(layerTarget[0], oldTarget);
    mixFrames(3);  // one frame past the latest
    EXPECT_NE(layerRandomState, before);
    EXPECT_EQ(layerTarget[0], 0.75f + static_cast<float>(r) / 128.0f);
  }
}

// The layers draw their targets in the order they need them, and in one
// frame layer by layer: at frame 0 layer 0 takes 28 and layer 1 17; layer 1,
// nearer its target, needs the next value first (3), then layer 0 (19); the
// way the frames are cut into buffers changes nothing.
TEST_F(Layers, TheLayersDrawFromTheGeneratorInTurn) {
  for (int buffer : {2048, 777, 200000}) {
    SCOPED_TRACE(buffer);
    resetAudioState();
    setLayerSamples(5000);
    handOverCounts(2, 0);
    for (int mixed = 0; mixed < 200000; mixed += buffer) mixFrames(buffer);
    EXPECT_EQ(layerTarget[1], 0.75f + 3 / 128.0f);
    EXPECT_EQ(layerTarget[0], 0.75f + 19 / 128.0f);
  }
}

TEST_F(Layers, TheEndOfARunFadesEightLayersAndMusic9PlaysOn) {
  setLayerSamples(5000);
  for (int i = 0; i < musicLayerCount; ++i) {
    layerGain[i] = 0.5f;
    layerTarget[i] = 0.9f;
  }
  handOverCounts(10, 0);
  mixFrames(1);
  for (int i = 0; i < musicLayerCount; ++i) {
    SCOPED_TRACE(i);
    // d = 0.9f - 0.5f = 0.39999998; gain = 0.5 + d x 0.00005f = 0.5000199999983.
    EXPECT_EQ(layerGain[i], 0x1.00029f16ad60fp-1);
    EXPECT_EQ(layerTarget[i], i < 8 ? 0.0f : 0.9f);
    EXPECT_EQ(layerPosition[i], 1);
  }
  mixFrames(1);
  // Now d = -0.50002 for layers 0..7: the gain falls; "music9" still rises.
  EXPECT_LT(layerGain[0], 0x1.00029f16ad60fp-1);
  EXPECT_GT(layerGain[8], 0x1.00029f16ad60fp-1);
  for (int buffer = 0; buffer < 40; ++buffer) mixFrames(2048);
  for (int i = 0; i < 8; ++i) EXPECT_LT(layerGain[i], 0.1f) << i;  // 0.5 x e^-4.1 = 0.008
  EXPECT_GT(layerGain[8], 0.85f);
  // The end completes: gameCount 0, no layer is mixed any more.
  handOverCounts(0, 0);
  mixFrames(1);
  const int position = layerPosition[8];
  EXPECT_TRUE(isSilent(mixFrames(100)));
  EXPECT_EQ(layerPosition[8], position);
}

TEST_F(Layers, TheGeneratorIsTheMixersOwn) {
  // The targets come from layerRandomState, not from rand: the games'
  // random choices depend only on their seed.
  seedGameRandom(7);
  const int first = gameRand();
  seedGameRandom(7);
  setLayerSamples(5000);
  handOverCounts(9, 0);
  mixFrames(2048);
  EXPECT_EQ(gameRand(), first);
  // And the same start gives the same targets.
  float targets[musicLayerCount];
  for (int i = 0; i < musicLayerCount; ++i) targets[i] = layerTarget[i];
  resetAudioState();
  setLayerSamples(5000);
  handOverCounts(9, 0);
  mixFrames(2048);
  for (int i = 0; i < musicLayerCount; ++i) EXPECT_EQ(layerTarget[i], targets[i]) << i;
}

TEST(LayerRandom, DrawsFromTheTopFiveBitsOfA32BitLcg) {
  layerRandomState = layerRandomSeed;
  // state' = state x 1664525 + 1013904223 (mod 2^32); the value is state' >> 27.
  // From 0x2545F491 the states are 0xE29724BC (top five bits 11100 = 28),
  // 0x8D1AB8EB (10001 = 17), 0x1B6AF94E (00011 = 3), ...
  const int expected[] = {28, 17, 3, 19, 11, 11, 9, 27, 11, 19, 28, 12};
  for (int r : expected) EXPECT_EQ(nextLayerRandom(), r);
}

class Sequence : public AudioTest {};

namespace {

// Piece k: three frames of (100 (k + 1), -100 (k + 1)).
void setPieces(int frames = 3) {
  for (int k = 0; k < levelSequenceLength; ++k)
    setSample(levelSequenceIds[k], constantFrames(frames, static_cast<int16_t>(100 * (k + 1)),
                                                  static_cast<int16_t>(-100 * (k + 1))));
}

std::vector<int> lefts(const std::vector<StereoFrame>& out) {
  std::vector<int> values;
  for (const StereoFrame& f : out) values.push_back(f.left);
  return values;
}

}  // namespace

TEST_F(Sequence, ReleasesOnePiecePerLevelAndPlaysEachOnce) {
  setPieces();
  handOverCounts(0, 0);
  EXPECT_TRUE(isSilent(mixFrames(10)));  // level 0: silent
  EXPECT_EQ(sequenceIndex, 0);

  handOverCounts(0, 1);
  // 100 x 0.34f = 34.0000004 -> 34 for three frames; frame 3 finds the piece
  // over and the next not released: nothing until level 2.
  EXPECT_EQ(lefts(mixFrames(8)), (std::vector<int>{34, 34, 34, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sequenceIndex, 1);
  EXPECT_EQ(sequencePosition, 0);
  EXPECT_TRUE(isSilent(mixFrames(100)));

  handOverCounts(0, 3);
  // Pieces 1 and 2 back to back, the next piece's first frame right after the
  // last of the one before: 200 x 0.34f = 68.0000007 -> 68, 300 x 0.34f =
  // 102.000001 -> 102.
  const std::vector<StereoFrame> out = mixFrames(10);
  EXPECT_EQ(lefts(out), (std::vector<int>{68, 68, 68, 102, 102, 102, 0, 0, 0, 0}));
  EXPECT_EQ(out[3].right, -102);
  EXPECT_EQ(sequenceIndex, 3);
}

TEST_F(Sequence, RaisingTheLevelLetsThePlayingPieceFinish) {
  setPieces(50);
  handOverCounts(0, 3);
  mixFrames(2 * 50 + 20);  // pieces 0 and 1 done, piece 2 at frame 20
  EXPECT_EQ(sequenceIndex, 2);
  EXPECT_EQ(sequencePosition, 20);
  handOverCounts(0, 19);
  std::vector<int> values = lefts(mixFrames(30 + 1 + 3));
  EXPECT_EQ(values[29], 102);  // piece 2 to its end
  EXPECT_EQ(values[30], 136);  // then at once piece 3: 400 x 0.34f = 136.0000014
  // The remaining pieces follow back to back; after "mogX" all is silent.
  mixFrames(16 * 51 + 100);
  EXPECT_EQ(sequenceIndex, 19);
  EXPECT_TRUE(isSilent(mixFrames(200)));
  EXPECT_EQ(sequenceIndex, 19);
}

// The pieces are written to run on across each join: wherever the buffers
// cut the run, the next piece's first frame follows the last frame of the
// one before with no silent frame between them.
TEST_F(Sequence, ThePiecesFollowEachOtherWithoutAGapWhereverTheBuffersEnd) {
  for (int buffer : {1, 2, 3, 4, 5, 7, 2048}) {
    SCOPED_TRACE(buffer);
    resetAudioState();
    setPieces(4);
    handOverCounts(0, 3);
    std::vector<int> values;
    while (values.size() < 14) {
      const std::vector<int> more = lefts(mixFrames(buffer));
      values.insert(values.end(), more.begin(), more.end());
    }
    values.resize(14);
    EXPECT_EQ(values, (std::vector<int>{34, 34, 34, 34, 68, 68, 68, 68, 102, 102, 102, 102, 0, 0}));
  }
}

TEST_F(Sequence, AnEmptyPieceIsSkippedAndAPieceNotLoadedWaits) {
  setPieces();
  setSample(sampleMog1, SampleFrames());  // piece 1 is empty
  loaderCount = loadedCount = sampleMog2;  // "mog2" (8) is not loaded yet
  handOverCounts(0, 19);
  // Piece 0, then piece 1 passed over, then piece 2 waits.
  EXPECT_EQ(lefts(mixFrames(8)), (std::vector<int>{34, 34, 34, 0, 0, 0, 0, 0}));
  EXPECT_EQ(sequenceIndex, 2);
  EXPECT_EQ(sequencePosition, 0);
  loaderCount = sampleCount;  // the loader goes on; the mixer takes the count
  EXPECT_EQ(lefts(mixFrames(3)), (std::vector<int>{102, 102, 102}));
}

TEST_F(Sequence, ALevelPastTheTableIsHarmless) {
  setPieces();
  handOverCounts(0, 25);
  mixFrames(19 * 4 + 50);
  EXPECT_EQ(sequenceIndex, levelSequenceLength);
  EXPECT_TRUE(isSilent(mixFrames(50)));
}
