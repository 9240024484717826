// LoaderTest.cpp -- loadSample on real Ogg Vorbis files, the SampleLoader thread, and audio start-up.
// SPDX-License-Identifier: MIT
#include <cmath>
#include <filesystem>
#include <functional>
#include <system_error>
#include <thread>

#include "audio/SampleIds.h"
#include "core/DataPath.h"
#include "core/ThreadStart.h"
#include "platform/HeadlessPlatform.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/audio/VorbisFixtures.h"
#include "tests/support/FifoInPlace.h"

namespace {

constexpr int fixtureFrames = 4410;  // 0.2 s at 22050 frames per second

double rms(const SampleFrames& frames, bool left) {
  double sum = 0;
  for (const StereoFrame& f : frames) {
    const double v = left ? f.left : f.right;
    sum += v * v;
  }
  return frames.empty() ? 0.0 : std::sqrt(sum / frames.size());
}

// The largest difference between a decoded channel and the signal encoded
// (values -1..1 against 16-bit samples), over the frames away from the ends.
double maxError(const SampleFrames& frames, bool left, const Channel& signal) {
  double worst = 0;
  for (size_t k = 256; k + 256 < frames.size() && k < signal.size(); ++k) {
    const double v = left ? frames[k].left : frames[k].right;
    worst = std::max(worst, std::fabs(v - signal[k] * 32767.0));
  }
  return worst;
}

}  // namespace

class Loader : public AudioTest {};

// One file per case; what loadSample makes of it.
TEST_F(Loader, LoadSampleTableOfFiles) {
  TempDataFolder folder;
  const Channel a = sine(fixtureFrames, 440, 0.5);   // rms 0.5 / sqrt 2 x 32767 = 11585
  const Channel b = sine(fixtureFrames, 660, 0.25);  // rms 5792
  const Channel loud = sine(fixtureFrames, 550, 0.9);
  const Channel quiet = silence(fixtureFrames);

  struct Case {
    const char* what;
    const char* name;
    std::vector<Channel> channels;  // empty: no file
    const char* bytes;              // written as they are when there are no channels
    bool loaded;
    const Channel* left;   // the signal the left channel carries
    const Channel* right;  // the signal the right channel carries
  };
  const Case cases[] = {
      {"stereo: as it is", "stereo", {a, b}, nullptr, true, &a, &b},
      {"mono: the same signal on both sides", "mono", {a}, nullptr, true, &a, &a},
      {"three channels: the first two", "three", {a, quiet, loud}, nullptr, true, &a, &quiet},
      {"missing file: empty", "missing", {}, nullptr, false, nullptr, nullptr},
      {"garbage file: empty", "garbage", {}, "OggS, or so it says; it is not", false, nullptr, nullptr},
      {"empty file: empty", "nothing", {}, "", false, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder.samplePath(c.name);
    if (!c.channels.empty()) {
      ASSERT_TRUE(writeOggVorbis(path, c.channels));
    } else if (c.bytes) {
      ASSERT_TRUE(writeBytes(path, c.bytes));
    }

    const SampleFrames frames = loadSample(c.name);
    if (!c.loaded) {
      EXPECT_TRUE(frames.empty());
      continue;
    }
    // Vorbis keeps the exact length of the stream.
    EXPECT_EQ(frames.size(), static_cast<size_t>(fixtureFrames));
    EXPECT_NEAR(rms(frames, true), 11585, 600);
    EXPECT_LT(maxError(frames, true, *c.left), 0.03 * 32767);
    EXPECT_LT(maxError(frames, false, *c.right), 0.03 * 32767);
    if (c.left == c.right) {
      for (const StereoFrame& f : frames) ASSERT_EQ(f.left, f.right);
    }
    if (c.right == &quiet) {
      EXPECT_LT(rms(frames, false), 100);
    }
  }
}

TEST_F(Loader, AStreamOfNoFramesIsEmpty) {
  TempDataFolder folder;
  ASSERT_TRUE(writeOggVorbis(folder.samplePath("hollow"), {silence(0), silence(0)}));
  EXPECT_TRUE(loadSample("hollow").empty());
}

TEST_F(Loader, ThePathIsSamplesNameDotOggInTheDataFolder) {
  TempDataFolder folder;
  EXPECT_STREQ(sampleNames[sampleStep3a], "step3a");
  ASSERT_TRUE(writeOggVorbis(folder.root() + "samples/step3a.ogg", {sine(1000, 300, 0.3), sine(1000, 300, 0.3)}));
  EXPECT_EQ(loadSample(sampleNames[sampleStep3a]).size(), 1000u);
  EXPECT_EQ(loadSampleFile(folder.root() + "samples/step3a.ogg").size(), 1000u);
  EXPECT_TRUE(loadSample("step3b").empty());
}

namespace {

// A data folder for a start-up: the first three sounds, a few more, one
// garbage file, the rest missing. Sample k (when present) lasts 1000 + 10 k frames.
void writeStartUpFixtures(const TempDataFolder& folder) {
  auto stereo = [&](int id) {
    const int frames = 1000 + 10 * id;
    ASSERT_TRUE(writeOggVorbis(folder.samplePath(sampleNames[id]),
                               {sine(frames, 220 + 10 * id, 0.4), sine(frames, 330, 0.2)}));
  };
  ASSERT_TRUE(writeOggVorbis(folder.samplePath("start"), {sine(1000, 440, 0.4)}));  // mono
  stereo(sampleMusic1);
  stereo(sampleMog0);
  stereo(sampleStep0);
  stereo(sampleTerminal);
  stereo(sampleMogX);
  ASSERT_TRUE(writeBytes(folder.samplePath("mog1"), "not a sound"));
}

}  // namespace

TEST_F(Loader, StartUpDecodesThreeThenTheLoaderTheRest) {
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  ASSERT_TRUE(initAudio());
  // Samples 0..2 are complete when initAudio returns; the mixer has not run.
  EXPECT_EQ(loadedCount, 3);
  EXPECT_EQ(SampleBank[sampleStart].size(), 1000u);
  EXPECT_EQ(SampleBank[sampleMusic1].size(), 1010u);
  EXPECT_EQ(SampleBank[sampleMog0].size(), 1020u);
  EXPECT_TRUE(headless::audioOpen());
  EXPECT_FALSE(headless::audioPaused());

  waitForSampleLoader();
  EXPECT_EQ(loaderCount, sampleCount);
  for (int id = 0; id < sampleCount; ++id) {
    const bool present = id <= sampleMog0 || id == sampleStep0 || id == sampleTerminal || id == sampleMogX;
    EXPECT_EQ(SampleBank[id].size(), present ? static_cast<size_t>(1000 + 10 * id) : 0u) << sampleNames[id];
  }
  // The bank holds what loadSample makes of each file.
  const SampleFrames again = loadSample("terminal");
  ASSERT_EQ(again.size(), SampleBank[sampleTerminal].size());
  for (size_t k = 0; k < again.size(); ++k) ASSERT_EQ(again[k].left, SampleBank[sampleTerminal][k].left);

  // playSample knows only what the mixer has seen.
  playSample(sampleTerminal, 0.25f, 0.0f);
  EXPECT_EQ(claimedCount(), 0);
  mixFrames(1);
  EXPECT_EQ(loadedCount, sampleCount);
  playSample(sampleTerminal, 0.25f, 0.0f);
  EXPECT_EQ(claimedCount(), 1);
  closeAudio();
}

// Where threads are absent the main loop loads one sound a pass instead.
TEST_F(Loader, LoadingOneAtATimeFillsTheBankInOrderThenStops) {
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  resetAudioState();
  loadStartSamples();
  for (int next = startSampleCount; next < sampleCount; ++next) {
    ASSERT_TRUE(loadNextSample());
    ASSERT_EQ(loaderCount, next + 1);
  }
  EXPECT_FALSE(loadNextSample());
  EXPECT_EQ(loaderCount, sampleCount);
  EXPECT_EQ(SampleBank[sampleStep0].size(), static_cast<size_t>(1000 + 10 * sampleStep0));
  EXPECT_EQ(SampleBank[sampleMogX].size(), static_cast<size_t>(1000 + 10 * sampleMogX));
  EXPECT_TRUE(SampleBank[sampleMog1].empty());  // not a sound
  EXPECT_TRUE(SampleBank[sampleStep1].empty());  // missing
}

TEST_F(Loader, NoSamplesFolderAtAllStillStarts) {
  TempDataFolder folder;
  setDataFolder(folder.root() + "nowhere/");
  ASSERT_TRUE(initAudio());
  waitForSampleLoader();
  EXPECT_EQ(loaderCount, sampleCount);
  for (int id = 0; id < sampleCount; ++id) EXPECT_TRUE(SampleBank[id].empty()) << id;
  // The title's "start" is claimed, finishes at once and is silent; so is the music.
  playSample(sampleStart, 0.4f, 0.0f);
  gameCount = 9;
  raiseMusicLevel(19);
  syncAudio();
  for (int n = 0; n < 4; ++n) EXPECT_TRUE(isSilent(mixFrames(2048)));
  syncAudio();
  EXPECT_EQ(claimedCount(), 0);
  EXPECT_EQ(sequenceIndex, levelSequenceLength);  // every empty piece skipped
  closeAudio();
}

TEST_F(Loader, ADeviceThatCannotOpenFailsStartUp) {
  TempDataFolder folder;
  headless::Config config;
  config.audioFails = true;
  headless::reset(config);
  EXPECT_FALSE(initAudio());
  EXPECT_FALSE(headless::audioOpen());
  waitForSampleLoader();  // started before the device is asked for
  EXPECT_EQ(loaderCount, sampleCount);
}

TEST_F(Loader, CloseAudioPausesAndCloses) {
  TempDataFolder folder;
  ASSERT_TRUE(initAudio());
  closeAudio();
  EXPECT_TRUE(headless::audioPaused());
  EXPECT_FALSE(headless::audioOpen());
}

TEST_F(Loader, TheHeadlessDeviceMixesOnTheMainThreadAtTheDeviceRate) {
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  ASSERT_TRUE(initAudio());
  waitForSampleLoader();
  headless::setAudioCapture(true);
  headless::advance(1000);  // 22050 frames due: ten whole buffers
  EXPECT_EQ(headless::audioBuffersMixed(), 10);
  EXPECT_EQ(headless::audioTrack().size(), 10u * 2048 * 2);
  EXPECT_EQ(loadedCount, sampleCount);
  closeAudio();
}

TEST_F(Loader, ASecondStartUpLoadsFromScratch) {
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  ASSERT_TRUE(initAudio());
  ASSERT_TRUE(initAudio());  // waits for the first loader, empties the bank
  EXPECT_EQ(loadedCount, 3);
  waitForSampleLoader();
  EXPECT_EQ(loaderCount, sampleCount);
  EXPECT_EQ(SampleBank[sampleMogX].size(), static_cast<size_t>(1000 + 10 * sampleMogX));
  closeAudio();
}

namespace {

// A valid stereo sound of 4 s (three pages of audio), the source of every
// hostile file below.
constexpr size_t validFrames = 88200;
std::string validSound(const TempDataFolder& folder) {
  const std::string path = folder.samplePath("valid");
  EXPECT_TRUE(writeOggVorbis(path, {sine(validFrames, 440, 0.5), sine(validFrames, 660, 0.25)}));
  return readBytes(path);
}

// What the test printed while body ran, on either stream.
std::string outputOf(const std::function<void()>& body) {
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  body();
  return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
}

}  // namespace

// Files a player could put in place of a sound: each ends at once and quietly,
// as empty or as the frames before the damage.
TEST_F(Loader, HostileFilesEndNormally) {
  TempDataFolder folder;
  const std::string valid = validSound(folder);
  ASSERT_FALSE(valid.empty());
  const size_t audioStart = valid.find("OggS", valid.find(std::string("\x05vorbis", 7)));
  ASSERT_NE(audioStart, std::string::npos);

  struct Case {
    const char* what;
    std::string bytes;
    size_t fewest, most;  // the frames it may give
  };
  const Case cases[] = {
      // A count whose table would wrap a 32-bit allocation size.
      {"comment count 0x20000001", withCommentField(valid, CommentField::CommentCount, 0x20000001u), 0, 0},
      {"comment count 0xFFFFFFFF", withCommentField(valid, CommentField::CommentCount, 0xFFFFFFFFu), 0, 0},
      {"vendor length near 2 GB", withCommentField(valid, CommentField::VendorLength, 0x7FFFFFF0u), 0, 0},
      {"vendor length 0xFFFFFFFF", withCommentField(valid, CommentField::VendorLength, 0xFFFFFFFFu), 0, 0},
      {"cut inside the first page", valid.substr(0, 20), 0, 0},
      {"cut inside the headers", valid.substr(0, audioStart - 100), 0, 0},
      {"cut after the headers", valid.substr(0, audioStart), 0, 0},
      // A cut keeps the pages before it.
      {"cut half way through the sound", valid.substr(0, (audioStart + valid.size()) / 2), 20000, 60000},
      {"cut one byte short", valid.substr(0, valid.size() - 1), 60000, validFrames - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.bytes.empty());
    ASSERT_TRUE(writeBytes(folder.samplePath("hostile"), c.bytes));
    size_t frames = 0;
    EXPECT_EQ(outputOf([&] { frames = loadSample("hostile").size(); }), "");
    EXPECT_GE(frames, c.fewest);
    EXPECT_LE(frames, c.most);
  }
}

// A FIFO, a folder or a device is no sound: it is empty without waiting for a writer.
TEST_F(Loader, OnlyARegularFileIsASound) {
  TempDataFolder folder;
  const std::string valid = validSound(folder);
  {
    FifoInPlace fifo(folder.samplePath("pipe"), valid);
    EXPECT_TRUE(loadSample("pipe").empty());
    EXPECT_FALSE(fifo.finish()) << "the loader waited for a writer";
  }
  std::filesystem::create_directory(folder.samplePath("folder"));
  EXPECT_TRUE(loadSample("folder").empty());
  EXPECT_TRUE(loadSampleFile("/dev/zero").empty());
  EXPECT_EQ(loadSample("valid").size(), validFrames);
}

// Start-up with FIFOs for the first sound, the third and a later one: it
// neither waits nor stops loading the sounds after them.
TEST_F(Loader, FifosAmongTheSoundsStallNothing) {
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  const std::string terminal = readBytes(folder.samplePath("terminal"));
  FifoInPlace start(folder.samplePath("start"), terminal);
  FifoInPlace mog0(folder.samplePath("mog0"), terminal);
  FifoInPlace step0(folder.samplePath("step0"), terminal);
  ASSERT_TRUE(initAudio());
  waitForSampleLoader();
  for (FifoInPlace* fifo : {&start, &mog0, &step0}) EXPECT_FALSE(fifo->finish()) << "a loader waited for a writer";
  EXPECT_EQ(loaderCount, sampleCount);
  EXPECT_TRUE(SampleBank[sampleStart].empty());
  EXPECT_EQ(SampleBank[sampleMusic1].size(), 1010u);
  EXPECT_TRUE(SampleBank[sampleMog0].empty());
  EXPECT_TRUE(SampleBank[sampleStep0].empty());
  EXPECT_EQ(SampleBank[sampleTerminal].size(), static_cast<size_t>(1000 + 10 * sampleTerminal));
  EXPECT_EQ(SampleBank[sampleMogX].size(), static_cast<size_t>(1000 + 10 * sampleMogX));
  closeAudio();
}

// Twenty links of 31 s chained into one stream play 10 min 20 s: the sound
// is cut at ten minutes, part way through a link and a decoded block.
TEST_F(Loader, ASoundIsCutAtTenMinutes) {
  TempDataFolder folder;
  const std::string path = folder.samplePath("long");
  ASSERT_TRUE(writeOggVorbis(path, {silence(31 * 22050 + 7)}));
  const std::string link = readBytes(path);
  std::string chain;
  for (uint32_t serial = 1; serial <= 20; ++serial) chain += withSerial(link, serial);
  ASSERT_TRUE(writeBytes(path, chain));
  EXPECT_EQ(loadSample("long").size(), maxSampleFrames);
  EXPECT_EQ(maxSampleFrames, 10u * 60 * 22050);
  // Two links are decoded whole.
  ASSERT_TRUE(writeBytes(path, withSerial(link, 1) + withSerial(link, 2)));
  EXPECT_EQ(loadSample("long").size(), 2u * (31 * 22050 + 7));
}

// The bank's limit: sounds are kept in order while they fit; the first that
// does not, and every one after it, stays silent; the earlier ones play. The
// same on the loader thread and one sound at a time.
TEST_F(Loader, SoundsPastTheBanksLimitStaySilent) {
  EXPECT_EQ(sampleBankLimit, size_t{256} << 20);
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  // Room for 0..2 and step0 (3) exactly; terminal (5) does not fit; mogX (45)
  // would, but comes after it.
  const size_t room = (1000 + 1010 + 1020 + 1030) * sizeof(StereoFrame);
  for (bool thread : {true, false}) {
    SCOPED_TRACE(thread ? "loader thread" : "one at a time");
    sampleBankLimit = room;
    if (thread) {
      ASSERT_TRUE(initAudio());
      waitForSampleLoader();
      closeAudio();
    } else {
      resetAudioState();
      loadStartSamples();
      while (loadNextSample()) {
      }
    }
    sampleBankLimit = defaultSampleBankLimit;
    EXPECT_EQ(loaderCount, sampleCount);
    for (int id : {sampleStart, sampleMusic1, sampleMog0, sampleStep0})
      EXPECT_EQ(SampleBank[id].size(), static_cast<size_t>(1000 + 10 * id)) << sampleNames[id];
    EXPECT_TRUE(SampleBank[sampleTerminal].empty());
    EXPECT_TRUE(SampleBank[sampleMogX].empty());
  }
  // A limit just short of the four: step0 is silent, the first three play.
  sampleBankLimit = room - 1;
  resetAudioState();
  loadStartSamples();
  while (loadNextSample()) {
  }
  sampleBankLimit = defaultSampleBankLimit;
  EXPECT_EQ(SampleBank[sampleMog0].size(), 1020u);
  EXPECT_TRUE(SampleBank[sampleStep0].empty());
  EXPECT_TRUE(SampleBank[sampleMogX].empty());
}

// When no thread can be made, start-up goes on without the loader: the three
// sounds it decoded itself play, the rest stay silent, and nothing is said.
TEST_F(Loader, NoLoaderThreadLeavesTheLaterSoundsSilent) {
  TempDataFolder folder;
  writeStartUpFixtures(folder);
  const auto usual = makeThread;
  makeThread = [](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  };
  bool started = false;
  EXPECT_EQ(outputOf([&] {
              started = initAudio();
              waitForSampleLoader();
            }),
            "");
  makeThread = usual;
  ASSERT_TRUE(started);
  EXPECT_EQ(loaderCount, startSampleCount);
  EXPECT_EQ(SampleBank[sampleStart].size(), 1000u);
  EXPECT_EQ(SampleBank[sampleMog0].size(), 1020u);
  for (int id = startSampleCount; id < sampleCount; ++id) EXPECT_TRUE(SampleBank[id].empty()) << sampleNames[id];

  playSample(sampleStart, 0.4f, 0.0f);
  playSample(sampleTerminal, 0.4f, 0.0f);
  EXPECT_EQ(claimedCount(), 1);  // only the chime
  syncAudio();
  EXPECT_FALSE(isSilent(mixFrames(512)));
  EXPECT_EQ(loadedCount, startSampleCount);
  closeAudio();
}
