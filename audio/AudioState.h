// AudioState.h -- the audio side's shared state: voices, hand-over flags,
// SPDX-License-Identifier: MIT
// counts, music layers, level sequence, limiter and locks. Which thread may
// touch which of them, and under which lock: AudioThreads.h.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

constexpr int voiceCount = 32;
constexpr int musicLayerCount = 9;
constexpr int levelSequenceLength = 19;

// One one-shot sound being played.
struct Voice {
  int32_t position;  // next frame to mix, in frames from the sample's start
  int32_t sampleId;
  float volume;      // multiplies the sample's values
  float pan;         // -1..1, positive louder on the right
};

// Voices
extern Voice voices[voiceCount];
extern bool claimed[voiceCount];  // main thread: taken by playSample, not yet given back
extern int32_t lastVoice;         // the voice most recently given out (0..31)

// Hand-over, guarded by voiceLock
extern bool granted[voiceCount];   // set by syncAudio, cleared by the mixer: the mixer may mix it
extern bool finished[voiceCount];  // set by the mixer at the sample's end, cleared by syncAudio
extern bool handOffSeen;           // false until the first syncAudio
extern int32_t sharedGameCount;    // gameCount as syncAudio last handed it over
extern int32_t sharedMusicLevel;   // musicLevel as syncAudio last handed it over

// Written by the mixer only
extern std::atomic<bool> playing[voiceCount];  // the voice is being mixed
extern int32_t mixerGameCount;                 // the mixer's copy of sharedGameCount
extern int32_t mixerMusicLevel;                // the mixer's copy of sharedMusicLevel

// Samples 0 .. loadedCount-1 are complete in the bank; written by the mixer
// (and initAudio), read by playSample.
extern std::atomic<int32_t> loadedCount;

// Music layers, mixer only. Layer i plays musicLayerIds[i] while i < mixerGameCount.
// The gain is a double: stepped in single precision it would stop some 6e-4
// short of its first target, never come close enough to draw the next one,
// and the layer would fade in once and then stay put.
extern double layerGain[musicLayerCount];       // current gain, 0.0 at first
extern float layerTarget[musicLayerCount];      // where the gain wanders to (0.75 .. 0.9921875, or 0.0)
extern int32_t layerPosition[musicLayerCount];  // next frame of the layer's sample
extern uint32_t layerRandomState;               // the mixer's own generator for new targets

// Level sequence, mixer only.
extern int32_t sequenceIndex;     // the piece playing or next to play (0..19)
extern int32_t sequencePosition;  // next frame of that piece

// Limiter, mixer only.
extern float limiterGain[2];  // left, right; 1.0 at rest, never above 1.0

// The two locks (AudioThreads.h says who takes them and how).
extern std::mutex voiceLock;
extern std::mutex loaderLock;

// Steps 1 to 3 of initAudio: every flag, count, gain and position back to its
// start value, the layer generator reseeded (tests call it between cases).
// Before that it waits for a loader thread still running, and it empties the
// sample bank, so that a second start-up loads from scratch. The mixer must
// not be running.
void resetAudioState();

// The part of resetAudioState that silences the mixer: no voice playing or
// asked for, every layer at gain 0 and position 0, the sequence at its start,
// the limiter at rest, the game and music counts at 0. The bank, the loader's
// count and the layer generator stay as they are (the level report mixes
// many moments from one stocked bank). The mixer must not be running.
void silenceAudioState();
