// AudioState.cpp -- the audio side's shared state and its reset (steps 1 to 3 of initAudio).
// SPDX-License-Identifier: MIT
#include "audio/AudioState.h"

#include "audio/Audio.h"
#include "audio/Mixer.h"
#include "audio/SampleBank.h"

int32_t gameCount = 0;
int32_t musicLevel = 0;

Voice voices[voiceCount];
bool claimed[voiceCount];
int32_t lastVoice = 0;

bool granted[voiceCount];
bool finished[voiceCount];
bool handOffSeen = false;
int32_t sharedGameCount = 0;
int32_t sharedMusicLevel = 0;

std::atomic<bool> playing[voiceCount];
int32_t mixerGameCount = 0;
int32_t mixerMusicLevel = 0;

std::atomic<int32_t> loadedCount{0};

double layerGain[musicLayerCount];
float layerTarget[musicLayerCount];
int32_t layerPosition[musicLayerCount];
uint32_t layerRandomState = layerRandomSeed;

int32_t sequenceIndex = 0;
int32_t sequencePosition = 0;

float limiterGain[2] = {1.0f, 1.0f};

std::mutex voiceLock;
std::mutex loaderLock;

void silenceAudioState() {
  // The voice state.
  handOffSeen = false;
  for (int v = 0; v < voiceCount; ++v) {
    claimed[v] = false;
    granted[v] = false;
    playing[v].store(false, std::memory_order_relaxed);
    finished[v] = false;
    voices[v] = Voice{0, 0, 0.0f, 0.0f};
  }
  lastVoice = 0;

  // The music state.
  for (int i = 0; i < musicLayerCount; ++i) {
    layerGain[i] = 0.0;
    layerTarget[i] = 0.0f;
    layerPosition[i] = 0;
  }
  sequenceIndex = 0;
  sequencePosition = 0;
  limiterGain[0] = limiterGain[1] = 1.0f;

  // The counts the main thread hands over.
  gameCount = sharedGameCount = mixerGameCount = 0;
  musicLevel = sharedMusicLevel = mixerMusicLevel = 0;
}

void resetAudioState() {
  // No loader may write the bank or loaderCount while they are reset.
  waitForSampleLoader();

  // Steps 1 and 2 (the voices and the music), and the counts of step 3.
  silenceAudioState();
  // The rest of step 2: the layer generator back to its seed.
  layerRandomState = layerRandomSeed;
  // The rest of step 3: nothing loaded.
  loadedCount.store(0, std::memory_order_relaxed);
  loaderCount = 0;

  // The bank as before the first start-up.
  for (int id = 0; id < sampleCount; ++id) {
    SampleFrames().swap(SampleBank[id]);
    sampleMayClip[id] = true;
  }
}
