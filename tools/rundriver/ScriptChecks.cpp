// ScriptChecks.cpp -- the values "expect" lines read, from the game's own state.
// SPDX-License-Identifier: MIT
#include "tools/rundriver/ScriptChecks.h"

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Game.h"
// Looks up a name in the current game state as a 64-bit number, which scriptHolds can then compare
// with an expected value.
int32_t firstGameLevel() {
  if (gameList.empty()) return -1;
  const GameProbe p = gameList[0]->probe();
  const ProbeNumber* level = p.number("level");
  return level ? static_cast<int32_t>(level->value) : -1;
}

int64_t scriptValue(const std::string& name, int64_t exitStatus) {
  if (name == "games") return static_cast<int64_t>(gameList.size());
  if (name == "gameCount") return gameCount;
  if (name == "musicLevel") return musicLevel;
  if (name == "level") return firstGameLevel();
  if (name == "endPhase") return endPhase;
  if (name == "timelineStep") return timelineStep;
  if (name == "tickCount") return tickCount;
  if (name == "button0") return button0Held;
  if (name == "button1") return button1Held;
  if (name == "button2") return button2Held;
  if (name == "exited") return exitStatus;
  // The marker is still an ordinary number to scriptHolds: against 5 it satisfies both <= and !=,
  // so test for it before comparing.
  return INT64_MIN;
}

bool scriptHolds(int64_t got, const std::string& op, int64_t want) {
  if (op == "==") return got == want;
  if (op == ">=") return got >= want;
  if (op == "<=") return got <= want;
  // Every string not matched above ends here, not just !=, so op must already be known to be one
  // of the four.
  return got != want;
}
