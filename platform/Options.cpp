// Options.cpp -- reads the game's command line with getopt_long and words its
// SPDX-License-Identifier: MIT
// help and its errors.
#include "platform/Options.h"

#include <getopt.h>

#include <cstring>

namespace {

// getopt_long's codes for the options without a short form.
enum : int { optVersion = 256, optWindow, optAspect, optAudio };

// The null flag pointers make getopt_long return the last column as its code. Codes from 256 up
// cannot collide with a short option's character, and the all-null row ends both getopt_long's
// search and the loops over this table.
const option longOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, optVersion},
    {"window", optional_argument, nullptr, optWindow},
    {"aspect", required_argument, nullptr, optAspect},
    {"audio", required_argument, nullptr, optAudio},
    {nullptr, 0, nullptr, 0},
};

const char* nameOf(int code) {
  for (const option* o = longOptions; o->name; ++o)
    if (o->val == code) return o->name;
  return "?";
}

// What a value of each option may be, for the error line.
const char* choicesOf(int code) {
  switch (code) {
    case optWindow: return "WIDTHxHEIGHT, for example 800x600";
    case optAspect: return "stretch or keep";
    case optAudio: return "required, auto or off";
    default: return "";
  }
}

// A side of the window: 1 to 5 digits, not starting with 0.
bool parseSide(const char* text, size_t length, int& side) {
  // Five digits at most keep side within 99999, so the int cannot overflow below. Refusing a
  // leading 0 rules out zero itself as well as forms such as 0800.
  if (length == 0 || length > 5 || text[0] == '0') return false;
  side = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    side = side * 10 + (text[i] - '0');
  }
  return true;
}

// "WxH" with both sides positive.
bool parseWindowSize(const char* text, int& width, int& height) {
  // The first x splits the text, so 800x600x2 hands 600x2 to the second parseSide, which refuses
  // its x. A bad height leaves width already written; parseCommandLine then drops those options
  // through failure.
  const char* x = std::strchr(text, 'x');
  if (!x) return false;
  return parseSide(text, static_cast<size_t>(x - text), width) &&
         parseSide(x + 1, std::strlen(x + 1), height);
}

bool parseAudio(const std::string& text, AudioMode& mode) {
  if (text == "required") mode = AudioMode::Required;
  else if (text == "auto") mode = AudioMode::Auto;
  else if (text == "off") mode = AudioMode::Off;
  else return false;
  return true;
}

// The option as typed (up to any "=value"), for an unknown or ambiguous one.
std::string typedName(const char* arg) {
  const char* equals = std::strchr(arg, '=');
  return equals ? std::string(arg, static_cast<size_t>(equals - arg)) : std::string(arg);
}

// "--x" is ambiguous when it begins more than one long option.
bool ambiguous(const std::string& typed) {
  if (typed.size() < 3 || typed.compare(0, 2, "--") != 0) return false;
  int matches = 0;
  // For --a both aspect and audio match, giving 2; --as matches aspect alone, giving 1, and --x
  // gives 0.
  for (const option* o = longOptions; o->name; ++o)
    matches += std::strncmp(o->name, typed.c_str() + 2, typed.size() - 2) == 0;
  return matches > 1;
}

// Builds a fresh CommandLine, so the options read before the error are dropped and the defaults go
// back with it.
CommandLine failure(const std::string& line) {
  CommandLine c;
  c.action = CommandLine::Error;
  c.error = "quorvel: " + line;
  return c;
}

}  // namespace

const char* const usageHint = "Try 'quorvel --help' for more information.";

bool parseAspect(const std::string& text, Aspect& aspect) {
  if (text == "stretch") aspect = Aspect::Stretch;
  else if (text == "keep") aspect = Aspect::Keep;
  else return false;
  return true;
}

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine c;
  optind = 0;  // glibc: start afresh, so that the parse can be made again
  opterr = 0;  // the errors are worded here, not printed by getopt
  bool help = false, version = false;
  for (;;) {
    // The leading colon in the short options makes a missing value come back as ':' instead of
    // '?', so the two errors can be worded apart.
    const int code = getopt_long(argc, argv, ":h", longOptions, nullptr);
    if (code == -1) break;
    const std::string value = optarg ? optarg : "";
    switch (code) {
      case 'h': help = true; break;
      case optVersion: version = true; break;
      case optWindow:
        c.options.window = true;
        // A bare --window keeps the size already in options. An optional value counts only when
        // joined by an equals sign: in "--window 800x600" the size is a separate word and ends as
        // an unexpected argument.
        if (optarg && !parseWindowSize(optarg, c.options.windowWidth, c.options.windowHeight))
          return failure("bad value '" + value + "' for --window (" + choicesOf(code) + ")");
        break;
      case optAspect:
        if (!parseAspect(value, c.options.aspect))
          return failure("bad value '" + value + "' for --aspect (" + choicesOf(code) + ")");
        break;
      case optAudio:
        if (!parseAudio(value, c.options.audio))
          return failure("bad value '" + value + "' for --audio (" + choicesOf(code) + ")");
        break;
      case ':':
        return failure(std::string("option '--") + nameOf(optopt) + "' needs a value (" +
                       choicesOf(optopt) + ")");
      default:  // '?'
        // For '?', glibc sets optopt to the character of an unknown short option, to the table's
        // code for a long option given an unwanted value, and to 0 for an unknown or ambiguous
        // long name. 'h' is excluded here because --help=x reports it too, and that belongs to the
        // next case.
        if (optopt != 0 && optopt < 256 && optopt != 'h')
          return failure(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        if (optopt != 0)  // a long option without a value, given one
          return failure(std::string("option '--") + nameOf(optopt) + "' takes no value");
        {
          // optind has already moved past the refused word, so the word is one place back.
          const std::string typed = typedName(argv[optind - 1]);
          return failure((ambiguous(typed) ? "ambiguous option '" : "unknown option '") + typed +
                         "'");
        }
    }
  }
  // getopt_long moves words that are not options behind the others, so the first one left over
  // stands at optind.
  if (optind < argc) return failure(std::string("unexpected argument '") + argv[optind] + "'");
  // Decided after the whole line is read, so an error anywhere wins over --help, and --help wins
  // over --version in either order.
  if (help) c.action = CommandLine::Help;
  else if (version) c.action = CommandLine::Version;
  return c;
}

// The window size and the defaults named here repeat those in Options, so a change to one needs
// the other.
std::string usageText(const std::string& installedData) {
  return "usage: quorvel [--window[=WxH]] [--aspect=stretch|keep] [--audio=required|auto|off]\n"
         "Steer up to nine tiny games at once with one keyboard.\n"
         "\n"
         "  -h, --help            show this help and end\n"
         "      --version         show the version and end\n"
         "      --window[=WxH]    play in a window of WxH pixels (1024x768 unless given,\n"
         "                        never larger than the desktop) instead of full screen\n"
         "      --aspect=stretch  cover the whole screen (the default)\n"
         "      --aspect=keep     keep the picture's 4:3 shape, with black bars\n"
         "      --audio=required  end with status 1 when no sound device opens (the default)\n"
         "      --audio=auto      play silently when no sound device opens\n"
         "      --audio=off       open no sound device\n"
         "\n"
         "Keys: the arrow keys or W, A, S, D steer every game at once; any key but P\n"
         "cuts a title card short; P pauses and resumes; Escape ends the program at\n"
         "once; any key but P after the end picture ends it.\n"
         "Gamepad: the first pad's d-pad or left stick steers like the arrow keys; its\n"
         "start button (7, or QUORVEL_PAD_START) pauses and resumes like P.\n"
         "\n"
         "Data: the first folder that exists of dat/ beside the program, " +
         installedData +
         "\n"
         "(or that folder relative to the program), and dat/ in the working directory.\n"
         "Exit status: 0 at a normal end, 2 for a bad option; see quorvel(6) for the others.\n";
}
