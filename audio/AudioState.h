// AudioState.h -- the audio side's shared state: voices, hand-over flags,
// counts and locks. The mixer's own working state lives in Mixer.cpp.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

constexpr int voiceCount = 32;

// One one-shot sound being played.
struct Voice {
  int32_t position;  // next frame to mix
  int32_t sampleId;
  float volume;      // multiplies the sample's values
  float pan;         // -1..1, positive louder on the left
};

extern Voice voices[voiceCount];
extern bool claimed[voiceCount];  // main thread: taken by playSample, not yet given back
extern int32_t lastVoice;         // the voice most recently given out

// Samples 0 .. loadedCount-1 are complete in the bank; written by the mixer
// (and initAudio), read by playSample.
extern std::atomic<int32_t> loadedCount;

// Both sides only try voiceLock; the loader waits for loaderLock, the mixer tries it.
extern std::mutex voiceLock;
extern std::mutex loaderLock;

// Steps 1 to 3 of initAudio: every flag, count, gain and position back to its
// start value (tests call it between cases).
void resetAudioState();
