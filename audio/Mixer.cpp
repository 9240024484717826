// Mixer.cpp -- placeholder until the mixer lands: accepts every call, plays nothing.
#include "audio/Audio.h"
#include "platform/Platform.h"

int32_t gameCount = 0;
int32_t musicLevel = 0;

bool initAudio() {
  gameCount = 0;
  musicLevel = 0;
  return platformOpenAudio(mixAudio);
}
void closeAudio() {
  platformPauseAudio(1);
  platformCloseAudio();
}
void playSample(int, float, float) {}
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
