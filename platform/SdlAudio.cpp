// SdlAudio.cpp -- the audio device as both seams open it through SDL 1.2.
// SPDX-License-Identifier: MIT
#include "platform/SdlAudio.h"

#include <SDL.h>

#include <cstring>

bool openSdlAudio(PlatformAudioCallback callback) {
  SDL_AudioSpec desired;
  std::memset(&desired, 0, sizeof desired);
  desired.freq = 22050;
  desired.format = AUDIO_S16LSB;
  desired.channels = 2;
  desired.samples = 2048;
  desired.callback = callback;
  desired.userdata = nullptr;
  // No "obtained" record: SDL then converts to whatever the device really
  // takes, so the mixer's fixed format is always heard correctly.
  return SDL_OpenAudio(&desired, nullptr) != -1;
}
