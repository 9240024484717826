// Replay.h -- plays a key script through the real start-up and main loop on the
// SPDX-License-Identifier: MIT
// headless seam, checking its expectations and noting the run's milestones.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/SampleIds.h"
#include "platform/HeadlessPlatform.h"
#include "tools/rundriver/KeyScript.h"

struct ReplayOptions {
  headless::Config display;      // display size and the seed for rand
  std::string dataFolder;        // "dat" folder to read, ending in '/'; empty: the usual one
  std::string shotFolder;        // where "shot" pictures go, ending in '/'
  bool captureAudio = false;     // keep the sound track
  bool hashFrames = true;        // fold every presented frame into frameHash
  uint32_t extraMs = 0;          // keep running this long after the script's end
  std::function<void()> afterPass;  // called after every main-loop pass
};

// Something that happened in the run, at the tick count after the pass it happened in.
struct Milestone {
  int32_t tick;
  std::string what;  // "game" (value: its kind), "musicLevel", "level", "endPhase512",
                     // "start" (the chime got a voice), "exit" (value: the status)
  int64_t value;
};

struct ReplayResult {
  bool started = false;             // start-up completed
  int exitStatus = -1;              // status the game ended with, -1 while it runs
  std::vector<std::string> failures;  // expectations that did not hold, and bad shots
  std::vector<Milestone> milestones;
  int soundsStarted[sampleCount] = {};  // by SampleId: sounds that got a voice
  uint64_t frameHash = 0;           // of every presented frame, in order
  uint64_t audioHash = 0;           // of the sound track, when captured
  int frames = 0;
  uint32_t endMs = 0;               // the simulated clock when the replay stopped
};

ReplayResult replay(const KeyScript& script, const ReplayOptions& options);

class Game;
// Skips a game's opening title (its "introTimer"), if it has one.
void skipTitle(Game& game);

// Saves one picture of each game alone on the screen, after a second of play
// without keys, as folder/game-K-Name.png. Returns false if one cannot be written.
bool writeGamePictures(const std::string& folder, const headless::Config& display);
