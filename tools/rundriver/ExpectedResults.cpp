// ExpectedResults.cpp -- writing, reading and comparing stored replay results.
// SPDX-License-Identifier: MIT
#include "tools/rundriver/ExpectedResults.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "tools/rundriver/KeyScript.h"

// Turns a finished replay into a small text record and back, and lists where two such records
// disagree. resultsOf picks out the fields worth storing, formatExpected prints them one to a
// line, and parseExpected reads the same keys, so a key added to one needs its branch in the
// other. differences compares two records in memory and leaves the seed out. The functions share
// no state; hashes travel as hexadecimal text and the other numbers as decimal.
ExpectedResults resultsOf(unsigned seed, const ReplayResult& r) {
  ExpectedResults e;
  e.seed = seed;
  e.frames = r.frames;
  e.frameHash = r.frameHash;
  e.audioHash = r.audioHash;
  e.milestones = r.milestones;
  return e;
}

std::string formatExpected(const ExpectedResults& e, const std::string& script) {
  std::ostringstream out;
  // Sixteen hex digits and the terminating zero, just enough for a 64-bit hash.
  char hex[17];
  out << "# SPDX-License-Identifier: MIT\n"
      << "# What replaying " << script << " gives: the frames presented, the hashes\n"
      << "# of every frame and of the sound track, and each milestone as\n"
      << "# \"milestone TICK WHAT VALUE\" (WHAT: game with its kind, musicLevel, level,\n"
      << "# endPhase512, start, exit with its status).\n"
      << "# Made by: quorvel-run " << script << " --seed " << e.seed << " --expected\n"
      << "# Change it only on purpose, in the commit that changes the run, saying why.\n"
      << "seed " << e.seed << "\n"
      << "frames " << e.frames << "\n";
  std::snprintf(hex, sizeof hex, "%016" PRIx64, e.frameHash);
  out << "frameHash " << hex << "\n";
  std::snprintf(hex, sizeof hex, "%016" PRIx64, e.audioHash);
  out << "audioHash " << hex << "\n";
  for (const Milestone& m : e.milestones)
    out << "milestone " << m.tick << " " << m.what << " " << m.value << "\n";
  return out.str();
}

bool parseExpected(const std::string& text, ExpectedResults& e, std::string& error) {
  // The result is reset first, so a key missing from the text keeps its default (seed 1, hashes 0)
  // and is not an error. A repeated key overwrites the earlier value, while milestone lines add up
  // in file order.
  e = ExpectedResults();
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    line = withoutComment(line);
    std::istringstream in(line);
    std::string key;
    // Blank lines and lines holding only a comment have no first word and are skipped, though they
    // still count for the line number in errors.
    if (!(in >> key)) continue;
    // Stays false for an unknown key, which then fails below like an unreadable value.
    bool ok = false;
    if (key == "seed") {
      ok = static_cast<bool>(in >> e.seed);
    } else if (key == "frames") {
      ok = static_cast<bool>(in >> e.frames);
    } else if (key == "frameHash" || key == "audioHash") {
      ok = static_cast<bool>(in >> std::hex >> (key == "frameHash" ? e.frameHash : e.audioHash));
    } else if (key == "milestone") {
      Milestone m{};
      long long value = 0;
      ok = static_cast<bool>(in >> m.tick >> m.what >> value);
      m.value = value;
      e.milestones.push_back(m);
    }
    std::string rest;
    if (!ok || in >> rest) {
      error = "line " + std::to_string(lineNumber) + ": cannot read \"" + line + "\"";
      return false;
    }
  }
  return true;
}

std::vector<std::string> differences(const ExpectedResults& stored, const ExpectedResults& fresh) {
  std::vector<std::string> out;
  auto hex = [](uint64_t v) {
    char s[17];
    std::snprintf(s, sizeof s, "%016" PRIx64, v);
    return std::string(s);
  };
  if (stored.frames != fresh.frames)
    out.push_back("frames: stored " + std::to_string(stored.frames) + ", now " + std::to_string(fresh.frames));
  if (stored.frameHash != fresh.frameHash)
    out.push_back("frameHash: stored " + hex(stored.frameHash) + ", now " + hex(fresh.frameHash));
  if (stored.audioHash != fresh.audioHash)
    out.push_back("audioHash: stored " + hex(stored.audioHash) + ", now " + hex(fresh.audioHash));
  // Milestones are matched by position, not by tick or name, so one extra entry early on can make
  // the later ones differ too. With 2 stored and 3 fresh, the third reads "stored nothing, now
  // ...".
  const size_t n = std::max(stored.milestones.size(), fresh.milestones.size());
  auto describe = [](const std::vector<Milestone>& list, size_t i) {
    if (i >= list.size()) return std::string("nothing");
    const Milestone& m = list[i];
    return m.what + " " + std::to_string(m.value) + " at tick " + std::to_string(m.tick);
  };
  for (size_t i = 0; i < n; ++i) {
    const std::string a = describe(stored.milestones, i), b = describe(fresh.milestones, i);
    if (a != b) out.push_back("milestone " + std::to_string(i + 1) + ": stored " + a + ", now " + b);
  }
  return out;
}
