// VoiceTest.cpp -- playSample's voice search, the gates, and a voice's life through the hand-overs.
// SPDX-License-Identifier: MIT
#include <cmath>
#include <initializer_list>

#include "core/CoreState.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/audio/LockHolder.h"

class Voices : public AudioTest {};

TEST_F(Voices, SearchStartsAfterTheLastVoiceGivenOut) {
  struct Case {
    const char* what;
    int lastVoice;
    std::initializer_list<int> taken;  // voices claimed beforehand (-1: all but the expected one)
    int expected;                      // the voice chosen, -1 when the sound is dropped
  };
  const Case cases[] = {
      {"none taken: the one after lastVoice", 0, {}, 1},
      {"after 31 comes 0", 31, {}, 0},
      {"taken ones are passed over", 5, {6, 7}, 8},
      {"the search wraps past 31", 30, {31, 0, 1}, 2},
      {"lastVoice itself is tried last", 5, {-1}, 5},
      {"one free voice before lastVoice", 5, {-1}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetAudioState();
    loadedCount = sampleCount;
    for (int v : c.taken) {
      if (v >= 0) claimed[v] = true;
      else
        for (int w = 0; w < voiceCount; ++w) claimed[w] = w != c.expected;
    }
    lastVoice = c.lastVoice;
    playSample(sampleStep1, 0.1f, 0.0f);
    EXPECT_EQ(lastVoice, c.expected);
    EXPECT_TRUE(claimed[c.expected]);
    EXPECT_EQ(voices[c.expected].sampleId, sampleStep1);
    EXPECT_EQ(voices[c.expected].position, 0);
    EXPECT_EQ(voices[c.expected].volume, 0.1f);
  }
}

TEST_F(Voices, TheThirtyThirdSoundIsDropped) {
  loadedCount = sampleCount;
  for (int n = 0; n < 32; ++n) playSample(sampleStep0, 0.1f + 0.01f * n, 0.0f);
  EXPECT_EQ(claimedCount(), 32);
  // Voices 1..31 then 0 were given out; the 32nd sound is on voice 0.
  EXPECT_EQ(lastVoice, 0);
  EXPECT_FLOAT_EQ(voices[0].volume, 0.1f + 0.01f * 31);
  const Voice before = voices[0];

  playSample(sampleDeath, 0.4f, 0.5f);  // the 33rd: nothing is stolen
  EXPECT_EQ(claimedCount(), 32);
  EXPECT_EQ(lastVoice, 0);
  for (int v = 0; v < voiceCount; ++v) EXPECT_EQ(voices[v].sampleId, sampleStep0) << v;
  EXPECT_EQ(voices[0].volume, before.volume);
}

TEST_F(Voices, OnlyLoadedSamplesPlay) {
  loadedCount = 3;  // as initAudio leaves it
  playSample(sampleMog0, 0.3f, 0.0f);
  EXPECT_EQ(claimedCount(), 1);
  playSample(sampleStep0, 0.3f, 0.0f);  // 3: not loaded yet
  playSample(-1, 0.3f, 0.0f);           // no such sample
  EXPECT_EQ(claimedCount(), 1);
  EXPECT_EQ(voices[1].sampleId, sampleMog0);
}

TEST_F(Voices, GameSoundsAreGatedOnGameCount) {
  struct Case { int gameCount; bool heard; };
  const Case cases[] = {{0, false}, {1, true}, {5, true}, {9, true}, {endBegunGameCount, false}, {-1, false}};
  for (const Case& c : cases) {
    resetAudioState();
    loadedCount = sampleCount;
    gameCount = c.gameCount;
    playGameSound(sampleJump, 0.2f, 0.0f);
    EXPECT_EQ(claimedCount(), c.heard ? 1 : 0) << "gameCount " << c.gameCount;
    playSample(sampleStart, 0.4f, 0.0f);  // playSample itself does not look at gameCount
    EXPECT_EQ(claimedCount(), c.heard ? 2 : 1) << "gameCount " << c.gameCount;
  }
}

TEST_F(Voices, MusicLevelIsOnlyRaised) {
  struct Case { int before, raise, after; };
  const Case cases[] = {{7, 5, 7}, {3, 5, 5}, {5, 5, 5}, {0, 19, 19}};
  for (const Case& c : cases) {
    musicLevel = c.before;
    raiseMusicLevel(c.raise);
    EXPECT_EQ(musicLevel, c.after) << c.before << " raised to " << c.raise;
  }
}

// claimed -> granted (syncAudio) -> playing (first hand-over) -> finished
// (hand-over after its end) -> free (syncAudio).
TEST_F(Voices, LifeThroughTwoHandOvers) {
  setSample(sampleButton0, rampFrames(5, 100));  // (100, -100) .. (104, -104)
  playSample(sampleButton0, 1.0f, 0.0f);
  const int v = lastVoice;
  EXPECT_TRUE(claimed[v]);
  EXPECT_FALSE(granted[v]);

  // Before the first syncAudio the mixer ignores every voice flag.
  EXPECT_TRUE(isSilent(mixFrames(2)));
  EXPECT_FALSE(playing[v]);

  syncAudio();
  EXPECT_TRUE(granted[v]);
  EXPECT_FALSE(playing[v]);

  // First hand-over: the voice plays from its first frame.
  std::vector<StereoFrame> out = mixFrames(3);
  EXPECT_TRUE(playing[v]);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(out[k].left, 100 + k);
    EXPECT_EQ(out[k].right, -(100 + k));
  }
  EXPECT_EQ(voices[v].position, 3);

  syncAudio();  // a claimed voice is granted again
  EXPECT_TRUE(granted[v]);

  // It plays its last two frames; the third frame of the buffer is silent.
  out = mixFrames(3);
  EXPECT_EQ(out[0].left, 103);
  EXPECT_EQ(out[1].left, 104);
  EXPECT_EQ(out[2].left, 0);
  EXPECT_EQ(voices[v].position, 5);
  EXPECT_TRUE(playing[v]);  // it has reached its end, but is marked at the next hand-over

  // Second hand-over: finished, no longer granted or playing, still claimed.
  EXPECT_TRUE(isSilent(mixFrames(1)));
  EXPECT_TRUE(finished[v]);
  EXPECT_FALSE(granted[v]);
  EXPECT_FALSE(playing[v]);
  EXPECT_TRUE(claimed[v]);

  syncAudio();  // free again
  EXPECT_FALSE(claimed[v]);
  EXPECT_FALSE(finished[v]);
  EXPECT_FALSE(granted[v]);
}

TEST_F(Voices, AnEmptySampleFinishesAtOnce) {
  setSample(sampleTetris, SampleFrames());
  playSample(sampleTetris, 0.4f, 0.0f);
  const int v = lastVoice;
  syncAudio();
  EXPECT_TRUE(isSilent(mixFrames(8)));
  EXPECT_TRUE(finished[v]);
  EXPECT_FALSE(playing[v]);
  syncAudio();
  EXPECT_FALSE(claimed[v]);
}

TEST_F(Voices, BusyLockSkipsTheHandOverOnEitherSide) {
  setSample(sampleDrop, constantFrames(100, 500, 500));
  playSample(sampleDrop, 1.0f, 0.0f);
  const int v = lastVoice;
  {
    LockHolder busy(voiceLock);
    syncAudio();  // the mixer holds the lock: nothing handed over
  }
  EXPECT_FALSE(granted[v]);
  EXPECT_FALSE(handOffSeen);

  syncAudio();
  gameCount = 4;
  {
    LockHolder busy(voiceLock);
    // The hand-over is skipped, the buffer is still mixed (silence here).
    EXPECT_TRUE(isSilent(mixFrames(4)));
  }
  EXPECT_FALSE(playing[v]);
  EXPECT_EQ(mixerGameCount, 0);

  const std::vector<StereoFrame> out = mixFrames(1);  // the next callback catches up
  EXPECT_TRUE(playing[v]);
  EXPECT_EQ(out[0].left, 500);
  EXPECT_EQ(mixerGameCount, 0);  // gameCount 4 was set after the last syncAudio
}

TEST_F(Voices, TheLoadedCountPassesThroughTheLoaderLock) {
  loaderCount = 10;  // as the loader would have it
  loadedCount = 3;
  {
    LockHolder busy(loaderLock);
    mixFrames(1);
    EXPECT_EQ(loadedCount, 3);  // the lock is only tried
  }
  mixFrames(1);
  EXPECT_EQ(loadedCount, 10);
  playSample(sampleRelease0, 0.2f, 0.0f);  // 10 is not loaded
  EXPECT_EQ(claimedCount(), 0);
  playSample(sampleButton0, 0.2f, 0.0f);  // 9 is
  EXPECT_EQ(claimedCount(), 1);
}
