// ScriptChecks.h -- what an "expect" line of a key script reads and how it
// SPDX-License-Identifier: MIT
// compares, shared by the headless driver and the browser page's player.
#pragma once

#include <cstdint>
#include <string>

// The value an "expect" line names, read from the running game: games,
// gameCount, musicLevel, level (the first game's, -1 without one), endPhase,
// timelineStep, tickCount, button0..button2, or exited (given by the caller,
// who alone knows whether and how the game ended). INT64_MIN for an unknown name.
int64_t scriptValue(const std::string& name, int64_t exitStatus);

// got OP want, for the operators the script format allows (==, >=, <=, !=).
bool scriptHolds(int64_t got, const std::string& op, int64_t want);

// The "level" number of the first game in the list (the grid walker's level
// in every run), -1 when it has none.
int32_t firstGameLevel();
