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

// Set when a sound did not fit in the bank: the ones after it are not
// decoded. Written and read only by whichever thread is loading, in order.
bool bankFull = false;

// Sample id decoded from path, or nothing when it no longer fits in the bank
// (sampleBankLimit). The bank's entries before id are complete and written by
// the thread that calls this, so it reads them unlocked.
SampleFrames loadIntoBank(int id, const std::string& path) {
  if (id == 0) bankFull = false;  // a start-up from scratch
  if (bankFull) return {};
  size_t used = 0;
  for (int k = 0; k < id; ++k) used += SampleBank[k].size() * sizeof(StereoFrame);
  SampleFrames frames = loadSampleFile(path);
  if (used + frames.size() * sizeof(StereoFrame) > sampleBankLimit) {
    bankFull = true;
    return {};
  }
  frames.shrink_to_fit();  // the bank holds what it counts
  return frames;
}

}  // namespace

size_t sampleBankLimit = defaultSampleBankLimit;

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
    storeSample(loaderCount, loadIntoBank(loaderCount, samplePath(sampleNames[loaderCount])));
    loaderCount += 1;
  }
}

bool loadNextSample() {
  if (loaderCount >= sampleCount) return false;
  storeSample(loaderCount, loadIntoBank(loaderCount, samplePath(sampleNames[loaderCount])));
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
      storeSample(loaderCount, loadIntoBank(loaderCount, paths[static_cast<size_t>(loaderCount)]));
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
