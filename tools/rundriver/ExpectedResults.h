// ExpectedResults.h -- the stored results of a replayed key script: the seed
// SPDX-License-Identifier: MIT
// it is replayed with, its frame and sound-track hashes and its milestones.
// The driver writes them (quorvel-run SCRIPT --expected); the walkthrough test
// reads them back and compares a fresh replay against them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/rundriver/Replay.h"

struct ExpectedResults {
  unsigned seed = 1;
  int frames = 0;
  uint64_t frameHash = 0;
  uint64_t audioHash = 0;
  std::vector<Milestone> milestones;
};

// The results of a replay, as they are stored.
ExpectedResults resultsOf(unsigned seed, const ReplayResult& r);

// The text of the file: commented, one value a line. script names the key
// script in the comments and the command that makes the file again.
std::string formatExpected(const ExpectedResults& e, const std::string& script);

// Reads the text back. On a bad line returns false and says why in error.
bool parseExpected(const std::string& text, ExpectedResults& e, std::string& error);

// Where a replay differs from the stored results, one line each; empty when it agrees.
std::vector<std::string> differences(const ExpectedResults& stored, const ExpectedResults& fresh);
