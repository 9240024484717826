// Options.h -- the game's command line: what it can ask for, how it is read,
// SPDX-License-Identifier: MIT
// and the part of the screen the virtual screen is drawn on.
//
// SdlMain.cpp reads the command line with parseCommandLine and hands the
// options to the real seam (platformUseOptions) before anything starts. The
// headless twin takes the aspect from its own configuration. Without options
// every field keeps today's behaviour: full screen, stretched, and a missing
// audio device ends the program.
#pragma once

#include <string>

enum class Aspect {
  Stretch,  // the 1024 x 768 virtual screen covers the whole display
  Keep,     // drawn at the largest 4:3 size that fits, centred, black around it
};

enum class AudioMode {
  Required,  // no audio device: start-up ends with status 1
  Auto,      // no audio device: the game plays silently
  Off,       // no device is opened at all
};

struct Options {
  bool window = false;     // a window instead of the full-screen mode
  int windowWidth = 1024;  // the window's size in pixels, clamped to the desktop
  int windowHeight = 768;
  Aspect aspect = Aspect::Stretch;
  AudioMode audio = AudioMode::Required;
};

// What the command line asks for.
struct CommandLine {
  enum Action { Play, Help, Version, Error };
  Action action = Play;
  Options options;
  std::string error;  // for Error: one line naming the bad option or value
};

// Reads argv with getopt_long (which may reorder argv). Long options may be
// abbreviated as long as they stay unambiguous. Never prints.
CommandLine parseCommandLine(int argc, char** argv);

// "stretch" or "keep" into aspect; false for anything else. The run driver
// reads its --aspect with this too.
bool parseAspect(const std::string& text, Aspect& aspect);

// The --help text: every option, the keys, and where the data is looked for
// (installedData: the folder the package installs it to).
std::string usageText(const std::string& installedData);

// The line printed after an option error, on standard error.
extern const char* const usageHint;

// The part of a width x height display the virtual screen is drawn on, in
// pixels, from the bottom-left corner.
struct DrawArea {
  int x = 0, y = 0, width = 0, height = 0;
};

// The whole display for Stretch. For Keep the largest 4:3 area that fits
// (its long side rounded down), centred: bars left and right on a wide display,
// above and below on a tall one, none at 4:3.
inline DrawArea drawArea(int width, int height, Aspect aspect) {
  DrawArea a{0, 0, width, height};
  if (aspect == Aspect::Stretch) return a;
  if (static_cast<long long>(width) * 3 > static_cast<long long>(height) * 4) {
    a.width = static_cast<int>(static_cast<long long>(height) * 4 / 3);
    a.x = (width - a.width) / 2;
  } else {
    a.height = static_cast<int>(static_cast<long long>(width) * 3 / 4);
    a.y = (height - a.height) / 2;
  }
  return a;
}

// Defined by the real seam (SdlPlatform.cpp) only: called once by main, before
// start-up, with what the command line asked for.
void platformUseOptions(const Options& options);
