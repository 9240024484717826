// ScriptChecks.h -- what an "expect" line of a key script reads and how it
// SPDX-License-Identifier: MIT
// compares, shared by the headless driver and the browser page's player.
#pragma once

#include <cstdint>
#include <string>

// The value an "expect" line names, read from the running game: games,
// gameCount, musicLevel, level (BigGrid's, -1 without it), endPhase,
// timelineStep, tickCount, button0..button2, or exited (given by the caller,
// who alone knows whether and how the game ended). INT64_MIN for an unknown name.
int64_t scriptValue(const std::string& name, int64_t exitStatus);

// got OP want, for the operators the script format allows (==, >=, <=, !=).
bool scriptHolds(int64_t got, const std::string& op, int64_t want);

// BigGrid's level while it runs first in the list, -1 otherwise.
int32_t bigGridLevel();
