// SoundRequests.cpp -- the main thread's side of the audio (AudioThreads.h):
// SPDX-License-Identifier: MIT
// the games and the core ask for sounds and music here, and syncAudio hands
// what they chose to the mixer once per main-loop pass.
#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "core/CoreState.h"

void playSample(int sampleId, float volume, float pan) {
  if (sampleId < 0 || sampleId >= loadedCount.load(std::memory_order_acquire)) return;
  // The voices are tried from the one after the last given out, so the last
  // one given out is tried last; none is stolen when all are claimed.
  int v = lastVoice;
  for (int tries = 0; tries < voiceCount; ++tries) {
    v = (v + 1) % voiceCount;
    if (claimed[v]) continue;
    lastVoice = v;
    claimed[v] = true;
    voices[v] = Voice{0, sampleId, volume, pan};
    return;
  }
}

void playGameSound(int sampleId, float volume, float pan) {
  if (gameCount >= 1 && gameCount <= maxGames) playSample(sampleId, volume, pan);
}

void raiseMusicLevel(int level) {
  if (level > musicLevel) musicLevel = level;
}

void syncAudio() {
  if (!voiceLock.try_lock()) return;
  for (int v = 0; v < voiceCount; ++v) {
    if (finished[v]) {
      claimed[v] = false;
      granted[v] = false;
      finished[v] = false;
    } else if (claimed[v]) {
      granted[v] = true;
    }
  }
  handOffSeen = true;
  sharedGameCount = gameCount;
  sharedMusicLevel = musicLevel;
  voiceLock.unlock();
}
