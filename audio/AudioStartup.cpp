// AudioStartup.cpp -- audio start-up and shutdown: the bank's first sounds, the loader, the device.
// SPDX-License-Identifier: MIT
#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "audio/SampleBank.h"
#include "platform/Seam.h"

void prepareAudio() {
  resetAudioState();   // steps 1 to 3
  loadStartSamples();  // step 4: samples 0..2 here
}

bool startAudio() {
  loadedCount.store(loaderCount, std::memory_order_relaxed);  // step 5: 3
  startSampleLoader();                                         // step 6: 3..45 meanwhile
  if (!platformOpenAudio(mixAudio)) return false;              // steps 7 and 8
  platformPauseAudio(0);                                       // step 9: the callback runs
  return true;
}

bool initAudio() {
  prepareAudio();
  return startAudio();
}

void closeAudio() {
  platformPauseAudio(1);
  platformCloseAudio();
}
