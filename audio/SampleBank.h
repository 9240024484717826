// SampleBank.h -- the 46 decoded sounds and the background thread that decodes them.
// SPDX-License-Identifier: MIT
//
// initAudio decodes samples 0..2 itself (loadStartSamples), then starts the
// SampleLoader thread for 3..45; how the bank and loaderCount pass between the
// threads: AudioThreads.h.
//
// What can fail: nothing is reported. A missing or undecodable file gives an
// empty sample (silent: a voice of it finishes at once, a sequence piece of it
// is skipped, a layer of it adds nothing); loading goes on with the next one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "audio/SampleIds.h"

// The unit of all sample data and of the output stream.
struct StereoFrame {
  int16_t left;
  int16_t right;
};

using SampleFrames = std::vector<StereoFrame>;

// SampleBank[id] for id 0..45: the frames of sample id, empty until stored.
// An entry is written only by the thread that loads it, before loaderCount
// passes its index, and never again. The bank is never freed: a loader still
// running when the process ends must not find it destroyed.
extern SampleFrames* const SampleBank;

// sampleMayClip[id]: sample id has a frame beyond +-23405, which the pan
// law's factor of up to 1.4 could scale past 16 bits, so the mixer must clamp
// its panned frames; the quiet rest take a cheaper path. Set with the entry,
// before loaderCount passes it; true for an entry stored any other way.
extern bool sampleMayClip[sampleCount];

// Stores frames as sample id and works out its sampleMayClip.
void storeSample(int id, SampleFrames frames);

// Samples stored so far (0..46); entries 0 .. loaderCount-1 are complete.
// Raised under loaderLock by the loader, read by the mixer under loaderLock.
extern int32_t loaderCount;

// Samples initAudio decodes itself before the loader starts: 0 "start",
// 1 "music1", 2 "mog0".
constexpr int startSampleCount = 3;

// The longest sound kept: ten minutes at the device rate. A longer one is cut
// there, so that no file can make the bank grow without end.
constexpr size_t maxSampleFrames = 10 * 60 * 22050;

// The most the bank holds, all sounds together: 256 MiB of frames. Sounds
// are stored in the order they load while they fit; the first that does not
// stays silent, and so do all after it, which are not even decoded. The
// earlier ones keep playing. Tests lower it.
extern size_t sampleBankLimit;
constexpr size_t defaultSampleBankLimit = size_t{256} << 20;

// Decodes dataPath("samples/" + name + ".ogg"). Two channels as they are; one
// channel played on both sides; of more than two, the first two. Empty when
// the path is missing, is not a regular file (a FIFO or a device never makes
// it wait) or cannot be decoded; damage part way through keeps the frames
// before it.
SampleFrames loadSample(const std::string& name);

// The same for a file given by its full path (audio/VorbisDecoder.cpp).
SampleFrames loadSampleFile(const std::string& path);

// Step 4 of initAudio, on the calling thread: while loaderCount < 3, stores
// loadSample of sample loaderCount and raises loaderCount. No loader may run.
void loadStartSamples();

// Step 6 of initAudio: starts the SampleLoader thread, which stores samples
// loaderCount..45. The file paths are fixed here, from the data folder as it
// is now. When no thread can be made, nothing is started and nothing is
// reported: loaderCount stays where it is, the later sounds stay silent and
// waitForSampleLoader returns at once (the thread is made by startThread,
// core/ThreadStart.h), as on a seam that runs no threads
// (platformCanStartThreads).
void startSampleLoader();

// The loader's work on the calling thread, one sound at a time, where threads
// are absent: stores sample loaderCount and raises it under loaderLock. False
// (and nothing done) once all 46 are stored. No loader thread may run.
bool loadNextSample();
