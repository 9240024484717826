// Replay.cpp -- the headless replay of a key script.
// SPDX-License-Identifier: MIT
#include "tools/rundriver/Replay.h"

#include "audio/Audio.h"
#include "audio/AudioState.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/DataPath.h"
#include "core/Game.h"
#include "core/GameFactory.h"
#include "core/GameTable.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/Startup.h"
#include "platform/Seam.h"
#include "tools/capture/Compositor.h"
#include "tools/capture/FileWriters.h"
#include "tools/capture/FrameHash.h"
#include "tools/rundriver/ScriptChecks.h"

namespace {

// Runs the game in-process on a simulated clock and records what it did. replay resets the
// globals, starts the game, queues the script's keys up front, then runs main-loop passes up to
// each step's time to check numbers, jump the clock or save pictures; Watcher compares the globals
// after each pass. When the game ends the process, the hook throws Ended, which unwinds to the
// caller's catch with the status. writeGamePictures uses the same reset, hook and passes for one
// game at a time. Both work on the program's global state, so runs must not overlap.
struct Ended {
  int status;
};
[[noreturn]] void throwEnded(int status) { throw Ended{status}; }


// Notes what changed in the last pass.
class Watcher {
 public:
  void observe(ReplayResult& r) {
    while (games_ < gameList.size()) {
      r.milestones.push_back({tickCount, "game", gameList[games_]->kind});
      ++games_;
    }
    if (musicLevel != musicLevel_) {
      musicLevel_ = musicLevel;
      r.milestones.push_back({tickCount, "musicLevel", musicLevel});
    }
    const int32_t level = firstGameLevel();
    if (level != level_) {
      level_ = level;
      r.milestones.push_back({tickCount, "level", level});
    }
    // Noted once, at the first pass that sees 512 or more; the stored value can be higher if the
    // phase stepped past 512.
    if (!endDone_ && endPhase >= 512) {
      endDone_ = true;
      r.milestones.push_back({tickCount, "endPhase512", endPhase});
    }
    // A voice claimed since the last pass is a sound the run asked for.
    for (int v = 0; v < voiceCount; ++v) {
      // Only the change from free to claimed counts, so a sound lasting many passes is counted
      // once. The id is range-checked before it indexes soundsStarted.
      if (claimed[v] && !claimed_[v]) {
        const int id = voices[v].sampleId;
        if (id >= 0 && id < sampleCount) ++r.soundsStarted[id];
        if (id == sampleStart) r.milestones.push_back({tickCount, "start", 0});
      }
      claimed_[v] = claimed[v];
    }
  }

 private:
  bool claimed_[voiceCount] = {};
  size_t games_ = 0;
  int32_t musicLevel_ = 0;
  // Starts at -1, so a first level of 0 is noted, while musicLevel_ starting at 0 leaves an
  // initial 0 out.
  int32_t level_ = -1;
  bool endDone_ = false;
};

}  // namespace

ReplayResult replay(const KeyScript& script, const ReplayOptions& options) {
  ReplayResult r;
  resetCoreState();
  headless::reset(options.display);
  headless::setAudioCapture(options.captureAudio);
  if (!options.dataFolder.empty()) setDataFolder(options.dataFolder);
  uint64_t frameHash = capture::fnvOffset;
  if (options.hashFrames)
    headless::setSwapHook([&frameHash] { frameHash = capture::foldFrame(frameHash); });
  // Set before init, so that an exit during start-up also lands in the catch below, with started
  // still false.
  onProcessEnd = throwEnded;
  Watcher watcher;
  try {
    init();
    // The background loader runs on a real thread; wait for it so that which
    // sounds exist never depends on how fast this machine decodes.
    waitForSampleLoader();
    r.started = true;
    LoopClock clock = startLoopClock();
    // Script times count from here, not from clock zero: with origin 40, a key at 1000 goes in at
    // 1040.
    const uint32_t origin = headless::now();
    for (const ScriptStep& s : script.steps) {
      if (s.kind == ScriptStep::KeyDown || s.kind == ScriptStep::KeyUp)
        headless::pushKey(origin + s.atMs, s.kind == ScriptStep::KeyDown, s.key);
      else if (s.kind == ScriptStep::Quit)
        headless::pushQuit(origin + s.atMs);
    }
    bool running = true;
    auto runUntil = [&](uint32_t t) {
      // A pass can end past t, so a step is handled after the first pass that reaches its time,
      // not exactly on it.
      while (running && headless::now() < origin + t) {
        running = mainLoopPass(clock);
        watcher.observe(r);
        if (options.afterPass) options.afterPass();
      }
    };
    for (const ScriptStep& s : script.steps) {
      runUntil(s.atMs);
      if (!running) break;
      if (s.kind == ScriptStep::Expect) {
        const int64_t got = scriptValue(s.name, r.exitStatus);
        if (!scriptHolds(got, s.op, s.value))
          r.failures.push_back("line " + std::to_string(s.line) + ": expected " + s.name + " " + s.op +
                               " " + std::to_string(s.value) + ", got " + std::to_string(got) +
                               " at tick " + std::to_string(tickCount));
      } else if (s.kind == ScriptStep::Stall) {
        // No pass runs while the clock jumps; the next one sees all of it.
        headless::advance(static_cast<uint32_t>(s.value));
      } else if (s.kind == ScriptStep::Shot && !options.shotFolder.empty()) {
        // The frame on show may predate the cursor, so passes run until the swap count rises and
        // the new picture can be composed.
        const int swaps = headless::swapCount();
        while (running && headless::swapCount() == swaps) {
          running = mainLoopPass(clock);
          watcher.observe(r);
          if (options.afterPass) options.afterPass();
        }
        const auto rgb = capture::composeFrame();
        if (!capture::writePng(options.shotFolder + s.name, rgb, headless::displayWidth(),
                               headless::displayHeight()))
          r.failures.push_back("line " + std::to_string(s.line) + ": cannot write " + s.name);
      }
    }
    runUntil(script.endMs + options.extraMs);
  } catch (const Ended& e) {
    r.exitStatus = e.status;
    // The pass that threw never reached its own observe, so its changes are collected here, before
    // the exit milestone.
    watcher.observe(r);
    r.milestones.push_back({tickCount, "exit", e.status});
  }
  onProcessEnd = nullptr;
  // The hook holds a reference to the local frameHash and has to be gone before this function
  // returns.
  headless::setSwapHook(nullptr);
  // Both the normal end and the caught exit come through here. With hashFrames off, the hash is
  // simply fnvOffset.
  r.frameHash = frameHash;
  r.frames = headless::swapCount();
  r.endMs = headless::now();
  if (options.captureAudio) {
    const auto& track = headless::audioTrack();
    r.audioHash = capture::fnv1a(capture::fnvOffset, track.data(), track.size() * sizeof(int16_t));
  }
  return r;
}

void skipTitle(Game& game) {
  const GameProbe p = game.probe();
  if (const ProbeNumber* intro = p.number("introTimer")) intro->set(0);
}

bool writeGamePictures(const std::string& folder, const headless::Config& display) {
  bool ok = true;
  for (int kind = 0; kind < gameKindCount; ++kind) {
    resetCoreState();
    headless::reset(display);
    onProcessEnd = throwEnded;
    try {
      init();
      // Start-up made the grid game; make this one the only game instead.
      resetCoreState();
      screenWidth = display.displayWidth;
      screenHeight = display.displayHeight;
      GameFactory(kind, 0, 0, 1024, 768);
      skipTitle(*gameList[0]);
      gameList[0]->viewport = gameList[0]->targetViewport;
      LoopClock clock = startLoopClock();
      while (headless::now() < 1000) mainLoopPass(clock);
      const std::string path =
          folder + "game-" + std::to_string(kind) + "-" + gameTable[kind].name + ".png";
      // The write stands before "&& ok", so later pictures are still saved after one has failed.
      ok = capture::writePng(path, capture::composeFrame(), display.displayWidth,
                             display.displayHeight) && ok;
    } catch (const Ended&) {
      ok = false;
    }
    onProcessEnd = nullptr;
  }
  return ok;
}
