// SampleBank.cpp -- decoding Ogg Vorbis files into the bank, and the SampleLoader thread.
#include "audio/SampleBank.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "core/DataPath.h"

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

SampleFrames loadSampleFile(const std::string& path) {
  int channels = 0;
  short* buffer = nullptr;
  const int n = stb_vorbis_decode_filename(path.c_str(), &channels, nullptr, &buffer);
  SampleFrames frames;
  // A stream of no frames still comes with a buffer; a failure comes with none.
  if (n > 0 && channels > 0 && buffer) {
    frames.resize(static_cast<size_t>(n));
    // The buffer holds channels values per frame, interleaved.
    const int rightChannel = channels >= 2 ? 1 : 0;
    for (size_t k = 0; k < frames.size(); ++k) {
      const short* frame = buffer + k * static_cast<size_t>(channels);
      frames[k] = StereoFrame{frame[0], frame[rightChannel]};
    }
  }
  std::free(buffer);
  return frames;
}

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

void startSampleLoader() {
  waitForSampleLoader();  // a loader of an earlier start-up (tests only) is done first
  // The paths are made here, so that the thread never touches the data
  // folder's string, which the process's exit may already have destroyed.
  std::vector<std::string> paths;
  for (int id = 0; id < sampleCount; ++id) paths.push_back(samplePath(sampleNames[id]));
  loaderThread() = std::thread([paths = std::move(paths)] {
    // Only this thread writes loaderCount from now on, so it reads it unlocked.
    while (loaderCount < sampleCount) {
      storeSample(loaderCount, loadSampleFile(paths[static_cast<size_t>(loaderCount)]));
      std::lock_guard<std::mutex> hold(loaderLock);
      loaderCount += 1;
    }
  });
}

void waitForSampleLoader() {
  std::thread& thread = loaderThread();
  if (thread.joinable()) thread.join();
}
