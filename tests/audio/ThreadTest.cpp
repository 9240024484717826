// ThreadTest.cpp -- the three threads at once: the real loader, a device thread
// SPDX-License-Identifier: MIT
// calling mixAudio as SDL would, and the main thread starting sounds and
// calling syncAudio. Meant for the ThreadSanitizer build, which must find no race.
#include <atomic>
#include <chrono>
#include <thread>

#include "core/CoreState.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/audio/VorbisFixtures.h"

class Threads : public AudioTest {};

TEST_F(Threads, LoaderDeviceAndMainThreadTogether) {
  TempDataFolder folder;
  // All 46 sounds, short (0.05 to 0.3 s), so voices end and layers loop often.
  for (int id = 0; id < sampleCount; ++id) {
    const int frames = 1100 + 130 * id;
    ASSERT_TRUE(writeOggVorbis(folder.samplePath(sampleNames[id]),
                               {sine(frames, 200 + 20 * id, 0.5), sine(frames, 300, 0.3)}));
  }
  ASSERT_TRUE(initAudio());

  std::atomic<bool> stop{false};
  std::atomic<int> callbacks{0};
  std::thread device([&] {
    uint8_t buffer[2048 * 4];
    while (!stop.load()) {
      mixAudio(nullptr, buffer, sizeof buffer);
      callbacks.fetch_add(1);
      std::this_thread::yield();
    }
  });

  // Main-loop passes: games come and go in count, the level rises, sounds
  // start on every pass, the hand-over runs once per pass.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int pass = 0;
  int seenPlaying = 0;
  while (pass < 3000 || loadedCount.load() < sampleCount || callbacks.load() < 100) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    // 1 to endBegunGameCount: the gate and the end fade both run.
    gameCount = 1 + (pass / 40) % endBegunGameCount;
    raiseMusicLevel(std::min(19, pass / 50));
    playGameSound(pass % sampleCount, 0.2f, static_cast<float>(pass % 9 - 4) / 4.0f);
    if (pass % 3 == 0) playSample(sampleStart, 0.1f, 0.0f);
    for (int v = 0; v < voiceCount; ++v) seenPlaying += playing[v].load() ? 1 : 0;
    syncAudio();
    ++pass;
    if (pass % 16 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  stop.store(true);
  device.join();
  waitForSampleLoader();

  EXPECT_EQ(loadedCount.load(), sampleCount);
  EXPECT_EQ(loaderCount, sampleCount);
  EXPECT_GT(seenPlaying, 0);
  for (int id = 0; id < sampleCount; ++id)
    EXPECT_EQ(SampleBank[id].size(), static_cast<size_t>(1100 + 130 * id)) << sampleNames[id];

  // Everything comes back once no new sound starts.
  for (int n = 0; n < 100 && claimedCount() > 0; ++n) {
    syncAudio();
    mixFrames(2048);
  }
  syncAudio();
  EXPECT_EQ(claimedCount(), 0);
  closeAudio();
}
