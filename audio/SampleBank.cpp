// SampleBank.cpp -- the bank, the three sounds of start-up and the SampleLoader thread.
// SPDX-License-Identifier: MIT
#include "audio/SampleBank.h"

#include <thread>
#include <utility>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "core/DataPath.h"
#include "core/ThreadStart.h"

SampleFrames* const SampleBank = new SampleFrames[sampleCount];
int32_t loaderCount = 0;

namespace {

// The loader thread, never destroyed for the same reason as the bank: a
// joinable std::thread destroyed at exit would end the process with abort.
std::thread& loaderThread() {
  static std::thread* thread = new std::thread;
  return *thread;
}

std::string samplePath(const std::string& name) { return dataPath("samples/" + name + ".ogg"); }

}  // namespace

SampleFrames loadSample(const std::string& name) { return loadSampleFile(samplePath(name)); }

bool sampleMayClip[sampleCount] = {true, true, true, true, true, true, true, true, true, true,
                                   true, true, true, true, true, true, true, true, true, true,
                                   true, true, true, true, true, true, true, true, true, true,
                                   true, true, true, true, true, true, true, true, true, true,
                                   true, true, true, true, true, true};

void storeSample(int id, SampleFrames frames) {
  bool loud = false;
  for (const StereoFrame& f : frames)
    if (f.left > 23405 || f.left < -23405 || f.right > 23405 || f.right < -23405) {
      loud = true;
      break;
    }
  sampleMayClip[id] = loud;
  SampleBank[id] = std::move(frames);
}

void loadStartSamples() {
  while (loaderCount < startSampleCount) {
    storeSample(loaderCount, loadSample(sampleNames[loaderCount]));
    loaderCount += 1;
  }
}

bool loadNextSample() {
  if (loaderCount >= sampleCount) return false;
  storeSample(loaderCount, loadSample(sampleNames[loaderCount]));
  std::lock_guard<std::mutex> hold(loaderLock);
  loaderCount += 1;
  return true;
}

void startSampleLoader() {
  waitForSampleLoader();  // a loader of an earlier start-up (tests only) is done first
  // The paths are made here, so that the thread never touches the data
  // folder's string, which the process's exit may already have destroyed.
  std::vector<std::string> paths;
  for (int id = 0; id < sampleCount; ++id) paths.push_back(samplePath(sampleNames[id]));
  auto body = [paths = std::move(paths)] {
    // Only this thread writes loaderCount from now on, so it reads it unlocked.
    while (loaderCount < sampleCount) {
      storeSample(loaderCount, loadSampleFile(paths[static_cast<size_t>(loaderCount)]));
      std::lock_guard<std::mutex> hold(loaderLock);
      loaderCount += 1;
    }
  };
  // Without a thread the game goes on with the three sounds it has, and the
  // rest stay silent, unless the seam's own loop calls loadNextSample (a
  // seam that runs no threads does).
  startThread(loaderThread(), std::move(body));
}

void waitForSampleLoader() {
  std::thread& thread = loaderThread();
  if (thread.joinable()) thread.join();
}
