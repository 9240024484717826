// KeyScript.h -- a readable script of timed key presses, checks and pictures
// SPDX-License-Identifier: MIT
// for replaying a run headlessly.
//
// One command per line; '#' starts a comment. Times are milliseconds from the
// start of the main loop; a cursor moves forward through the script:
//   wait MS            move the cursor on by MS
//   ticks N            move the cursor on by N ticks (25 ms each)
//   stall MS           at the cursor the clock jumps by MS before the next
//                      pass, as when the machine hitches: that pass then runs
//                      up to 32 ticks at once. The cursor moves on by MS
//   press KEY          key down at the cursor
//   release KEY        key up at the cursor
//   hold KEY MS        key down at the cursor, up MS later; the cursor moves on by MS
//   tap KEY            hold KEY 50
//   pause MS           P pressed and let go at the cursor, and again MS
//                      later: the run stands still that long. The cursor
//                      moves on by MS
//   expect NAME OP N   check a number at the cursor (OP is ==, >=, <= or !=)
//   shot FILE          save the first picture drawn at or after the cursor
//   quit               close the window at the cursor
// KEY is Left, Right, Up, Down, Space, Escape, Shift, a single letter (p is
// P, which pauses and resumes) or a number. NAME is one of: games, gameCount, musicLevel, level, endPhase,
// timelineStep, tickCount, button0, button1, button2, exited.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
  enum Kind { KeyDown, KeyUp, Expect, Shot, Stall, Quit };
  Kind kind = Quit;
  uint32_t atMs = 0;
  int key = 0;          // KeyDown, KeyUp
  std::string name;     // Expect: the number checked; Shot: the file
  std::string op;       // Expect
  int64_t value = 0;    // Expect; Stall: milliseconds
  int line = 0;         // where it stands in the script
};

struct KeyScript {
  std::vector<ScriptStep> steps;  // in cursor order
  uint32_t endMs = 0;             // the cursor after the last line
};

// Parses script text. On a bad line returns false and says why in error.
bool parseKeyScript(const std::string& text, KeyScript& script, std::string& error);

// A line of a script or results file without its comment ('#' to the end).
std::string withoutComment(const std::string& line);

// The key code for a name ("Left", "a", "276"), or -1.
int keyCodeFor(const std::string& name);
