// KeyScript.cpp -- parsing key scripts.
// SPDX-License-Identifier: MIT
#include "tools/rundriver/KeyScript.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "core/Keys.h"

// Compiles script text into a flat list of timed steps. parseKeyScript goes line by line with a
// cursor in milliseconds: commands that only pass time move it, the others stamp steps with it,
// and compound ones such as hold, tap and pause expand into plain key-down and key-up steps. Key
// names become codes through keyCodeFor, where -1 means unknown, and numbers go through
// readNumber. The first bad line ends the parse with its number in the error.
int keyCodeFor(const std::string& name) {
  struct Named { const char* name; int code; };
  static const Named named[] = {{"Left", keyArrowLeft},     {"Right", keyArrowRight}, {"Up", keyArrowUp},
                                {"Down", keyArrowDown},     {"Space", keySpace}, {"Escape", keyEscape},
                                {"Shift", 304},        {"Ctrl", 306},       {"CapsLock", 301}};
  for (const Named& n : named)
    if (name == n.name) return n.code;
  if (name.size() == 1 && std::islower(static_cast<unsigned char>(name[0]))) return name[0];
  // A leading digit means a decimal key code, not a character: "5" gives 5, not the 53 of the
  // character '5'. Zero, 1024 and up, and trailing letters as in "27x" fall through to -1.
  if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) {
    char* end = nullptr;
    const long v = std::strtol(name.c_str(), &end, 10);
    if (*end == '\0' && v > 0 && v < 1024) return static_cast<int>(v);
  }
  return -1;
}

std::string withoutComment(const std::string& line) { return line.substr(0, line.find('#')); }

namespace {

bool readNumber(std::istringstream& in, int64_t& out) {
  std::string word;
  if (!(in >> word)) return false;
  char* end = nullptr;
  out = std::strtoll(word.c_str(), &end, 10);
  // The whole word has to be a number: "50ms" stops at the 'm' and is refused. out is written even
  // then, so use it only after a true result.
  return *end == '\0';
}

}  // namespace

bool parseKeyScript(const std::string& text, KeyScript& script, std::string& error) {
  script = KeyScript();
  std::istringstream lines(text);
  std::string line;
  uint32_t cursor = 0;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    std::istringstream in(withoutComment(line));
    std::string command;
    if (!(in >> command)) continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNumber) + ": " + why;
      return false;
    };
    ScriptStep step;
    step.kind = ScriptStep::Quit;
    step.atMs = cursor;
    step.line = lineNumber;
    std::string word;
    int64_t n = 0;
    if (command == "wait" || command == "ticks") {
      if (!readNumber(in, n) || n < 0) return fail("expected a number of " + command);
      cursor += static_cast<uint32_t>(command == "ticks" ? n * 25 : n);
      continue;
    } else if (command == "stall") {
      if (!readNumber(in, n) || n < 1) return fail("expected how long to stall");
      step.kind = ScriptStep::Stall;
      step.value = n;
      script.steps.push_back(step);
      // The step keeps the time before the jump; later steps count from the end of the stall.
      cursor += static_cast<uint32_t>(n);
    } else if (command == "press" || command == "release") {
      if (!(in >> word) || (step.key = keyCodeFor(word)) < 0) return fail("unknown key");
      step.kind = command == "press" ? ScriptStep::KeyDown : ScriptStep::KeyUp;
      script.steps.push_back(step);
    } else if (command == "hold" || command == "tap") {
      if (!(in >> word) || (step.key = keyCodeFor(word)) < 0) return fail("unknown key");
      n = 50;
      if (command == "hold" && (!readNumber(in, n) || n < 1)) return fail("expected how long to hold");
      step.kind = ScriptStep::KeyDown;
      script.steps.push_back(step);
      cursor += static_cast<uint32_t>(n);
      // The same step is reused for the release: with the cursor at 1000, tap gives down at 1000
      // and up at 1050.
      step.kind = ScriptStep::KeyUp;
      step.atMs = cursor;
      script.steps.push_back(step);
    } else if (command == "pause") {
      if (!readNumber(in, n) || n < 1) return fail("expected how long to pause");
      step.key = keyP;
      for (int press = 0; press < 2; ++press) {
        step.kind = ScriptStep::KeyDown;
        script.steps.push_back(step);
        step.kind = ScriptStep::KeyUp;
        script.steps.push_back(step);
        // Only the first round moves the cursor: from 1000, pause 500 gives down and up at 1000,
        // then down and up at 1500.
        if (press == 0) cursor += static_cast<uint32_t>(n);
        step.atMs = cursor;
      }
    } else if (command == "expect") {
      step.kind = ScriptStep::Expect;
      // NAME, OP and NUMBER are split at white space, so "level>=3" is refused.
      if (!(in >> step.name >> step.op) || !readNumber(in, step.value))
        return fail("expected: expect NAME OP NUMBER");
      if (step.op != "==" && step.op != ">=" && step.op != "<=" && step.op != "!=")
        return fail("unknown comparison " + step.op);
      script.steps.push_back(step);
    } else if (command == "shot") {
      step.kind = ScriptStep::Shot;
      if (!(in >> step.name)) return fail("expected a file name");
      script.steps.push_back(step);
    } else if (command == "quit") {
      // The step was set up as Quit at the cursor above, so it goes in untouched.
      script.steps.push_back(step);
    } else {
      return fail("unknown command " + command);
    }
    if (in >> word) return fail("unexpected " + word);
  }
  script.endMs = cursor;
  return true;
}
