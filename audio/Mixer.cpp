// Mixer.cpp -- placeholder until the mixer lands: voices are claimed, nothing is heard.
#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "platform/Platform.h"

int32_t gameCount = 0;
int32_t musicLevel = 0;
Voice voices[voiceCount];
bool claimed[voiceCount];
int32_t lastVoice = 0;
std::atomic<int32_t> loadedCount{0};
std::mutex voiceLock;
std::mutex loaderLock;

void resetAudioState() {
  for (int v = 0; v < voiceCount; ++v) claimed[v] = false;
  lastVoice = 0;
  gameCount = 0;
  musicLevel = 0;
  loadedCount = 0;
}

bool initAudio() {
  resetAudioState();
  loadedCount = 3;
  return platformOpenAudio(mixAudio);
}
void closeAudio() {
  platformPauseAudio(1);
  platformCloseAudio();
}
void playSample(int sampleId, float volume, float pan) {
  if (sampleId >= loadedCount) return;
  int v = lastVoice;
  for (int tries = 0; tries < voiceCount; ++tries) {
    v = (v + 1) % voiceCount;
    if (!claimed[v]) {
      lastVoice = v;
      claimed[v] = true;
      voices[v] = Voice{0, sampleId, volume, pan};
      return;
    }
  }
}
void playGameSound(int id, float v, float p) {
  if (gameCount >= 1 && gameCount <= 9) playSample(id, v, p);
}
void raiseMusicLevel(int level) {
  if (level > musicLevel) musicLevel = level;
}
void syncAudio() {}
void mixAudio(void*, uint8_t* stream, int length) {
  for (int i = 0; i < length; ++i) stream[i] = 0;
}
