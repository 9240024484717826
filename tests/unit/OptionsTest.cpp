// OptionsTest.cpp -- the command line as the game reads it, and the kept 4:3
// SPDX-License-Identifier: MIT
// area the virtual screen is drawn in, through the software compositor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/HeadlessPlatform.h"
#include "platform/Options.h"
#include "platform/Seam.h"
#include "core/Startup.h"
#include "tests/unit/TestSupport.h"
#include "tools/capture/Compositor.h"

namespace {

// Builds an argument list in the shape main receives and hands it to parseCommandLine. The words
// come in by value, so the strings belong to this call and stay alive while the parser reads the
// pointers into them.
CommandLine parse(std::vector<std::string> words) {
  // The program name goes in before any pointer is taken: inserting at the front moves the strings
  // and may reallocate the vector, which would leave earlier pointers dangling.
  words.insert(words.begin(), "quorvel");
  std::vector<char*> argv;
  // The reference matters here, since a copy of each word would die at the end of its pass and
  // leave its pointer dangling.
  for (std::string& w : words) argv.push_back(&w[0]);
  // argv ends in a null pointer as in main, but the count passed below comes from words and leaves
  // it out.
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(words.size()), argv.data());
}

}  // namespace

TEST(CommandLine, ReadsEveryOptionAndItsValue) {
  struct Case {
    std::vector<std::string> words;
    CommandLine::Action action;
    bool window;
    int windowWidth, windowHeight;
    Aspect aspect;
    AudioMode audio;
  };
  // A row that omits an option pins its default: no window, 1024 by 768, Stretch and Required. The
  // last row shows that options after --version are still read.
  const Case cases[] = {
      {{}, CommandLine::Play, false, 1024, 768, Aspect::Stretch, AudioMode::Required},
      {{"--window"}, CommandLine::Play, true, 1024, 768, Aspect::Stretch, AudioMode::Required},
      {{"--window=800x600"}, CommandLine::Play, true, 800, 600, Aspect::Stretch, AudioMode::Required},
      {{"--window=1x99999"}, CommandLine::Play, true, 1, 99999, Aspect::Stretch, AudioMode::Required},
      {{"--aspect=keep", "--audio=auto"}, CommandLine::Play, false, 1024, 768, Aspect::Keep, AudioMode::Auto},
      {{"--aspect", "stretch", "--audio", "off"}, CommandLine::Play, false, 1024, 768, Aspect::Stretch,
       AudioMode::Off},
      {{"--aspect=keep", "--aspect=stretch"}, CommandLine::Play, false, 1024, 768, Aspect::Stretch,
       AudioMode::Required},  // the last one counts
      {{"--audio=required", "--win=640x480", "--asp=keep"}, CommandLine::Play, true, 640, 480, Aspect::Keep,
       AudioMode::Required},  // unambiguous abbreviations
      {{"--help"}, CommandLine::Help, false, 1024, 768, Aspect::Stretch, AudioMode::Required},
      {{"-h", "--version"}, CommandLine::Help, false, 1024, 768, Aspect::Stretch, AudioMode::Required},
      {{"--version", "--window"}, CommandLine::Version, true, 1024, 768, Aspect::Stretch, AudioMode::Required},
  };
  for (const Case& c : cases) {
    // The words are joined because the first row has none, so there is no single word to name the
    // case by.
    std::string line;
    for (const std::string& w : c.words) line += w + " ";
    SCOPED_TRACE(line);
    const CommandLine got = parse(c.words);
    EXPECT_EQ(got.action, c.action);
    // Help and Version are ordinary results too, so they also leave the error text empty.
    EXPECT_EQ(got.error, "");
    EXPECT_EQ(got.options.window, c.window);
    EXPECT_EQ(got.options.windowWidth, c.windowWidth);
    EXPECT_EQ(got.options.windowHeight, c.windowHeight);
    EXPECT_EQ(got.options.aspect, c.aspect);
    EXPECT_EQ(got.options.audio, c.audio);
  }
}

TEST(CommandLine, NamesTheBadOptionOrValue) {
  struct Case {
    std::vector<std::string> words;
    const char* error;
  };
  // The texts are compared whole. In "-hx" the h is accepted and the x reported, so short options
  // may be run together. "--a" fits both --aspect and --audio. A width of 100000 is refused, while
  // 99999 passes as a height in the test above. The last row holds two mistakes and expects the
  // earlier one.
  const Case cases[] = {
      {{"--bogus"}, "quorvel: unknown option '--bogus'"},
      {{"--bogus=1"}, "quorvel: unknown option '--bogus'"},
      {{"-x"}, "quorvel: unknown option '-x'"},
      {{"-hx"}, "quorvel: unknown option '-x'"},
      {{"--a=keep"}, "quorvel: ambiguous option '--a'"},
      {{"--help=yes"}, "quorvel: option '--help' takes no value"},
      {{"--version=2"}, "quorvel: option '--version' takes no value"},
      {{"--aspect"}, "quorvel: option '--aspect' needs a value (stretch or keep)"},
      {{"--audio"}, "quorvel: option '--audio' needs a value (required, auto or off)"},
      {{"--aspect=round"}, "quorvel: bad value 'round' for --aspect (stretch or keep)"},
      {{"--aspect="}, "quorvel: bad value '' for --aspect (stretch or keep)"},
      {{"--audio=loud"}, "quorvel: bad value 'loud' for --audio (required, auto or off)"},
      {{"--audio=Auto"}, "quorvel: bad value 'Auto' for --audio (required, auto or off)"},
      {{"--window=0x0"}, "quorvel: bad value '0x0' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window=abc"}, "quorvel: bad value 'abc' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window=800x"}, "quorvel: bad value '800x' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window=800x600x2"}, "quorvel: bad value '800x600x2' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window=-800x600"}, "quorvel: bad value '-800x600' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window=0800x600"}, "quorvel: bad value '0800x600' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window=100000x600"}, "quorvel: bad value '100000x600' for --window (WIDTHxHEIGHT, for example 800x600)"},
      {{"--window", "800x600"}, "quorvel: unexpected argument '800x600'"},  // the size needs its "="
      {{"--help", "extra"}, "quorvel: unexpected argument 'extra'"},
      {{"--aspect=keep", "--audio=loud", "--bogus"}, "quorvel: bad value 'loud' for --audio (required, auto or off)"},
  };
  for (const Case& c : cases) {
    // The last word is enough to name a case, and back() is valid because every row has at least
    // one word.
    SCOPED_TRACE(c.words.back());
    const CommandLine got = parse(c.words);
    // An error outranks an action already read: "--help extra" ends as Error, not Help.
    EXPECT_EQ(got.action, CommandLine::Error);
    EXPECT_EQ(got.error, c.error);
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndTheDataFolder) {
  const std::string help = usageText("/usr/share/games/quorvel/dat/");
  for (const char* word : {"--help", "--version", "--window[=WxH]", "--aspect=stretch", "--aspect=keep",
                           "--audio=required", "--audio=auto", "--audio=off", "Escape",
                           "/usr/share/games/quorvel/dat/"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

TEST(DrawArea, KeepsTheLargestCentredFourByThreeArea) {
  struct Case {
    int width, height;
    Aspect aspect;
    DrawArea area;
  };
  // Worked for 1280x720: 720 * 4 / 3 = 960 columns, and the spare 320 halve to x = 160. For 1281
  // the spare 321 halve to 160, leaving 161 on the right. For 801x601 the width is the limit: 801
  // * 3 / 4 gives 600 rows, and half of the one spare row rounds to y = 0.
  const Case cases[] = {
      {1280, 720, Aspect::Keep, {160, 0, 960, 720}},    // 16:9: bars left and right
      {2560, 1080, Aspect::Keep, {560, 0, 1440, 1080}},  // 21:9
      {1024, 768, Aspect::Keep, {0, 0, 1024, 768}},      // 4:3: no bars
      {800, 800, Aspect::Keep, {0, 100, 800, 600}},      // square: bars above and below
      {1366, 768, Aspect::Keep, {171, 0, 1024, 768}},    // the odd pixel goes to the right bar
      {1281, 720, Aspect::Keep, {160, 0, 960, 720}},
      {801, 601, Aspect::Keep, {0, 0, 801, 600}},        // 600.75 rows: rounded down
      {1280, 720, Aspect::Stretch, {0, 0, 1280, 720}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const DrawArea a = drawArea(c.width, c.height, c.aspect);
    EXPECT_EQ(a.x, c.area.x);
    EXPECT_EQ(a.y, c.area.y);
    EXPECT_EQ(a.width, c.area.width);
    EXPECT_EQ(a.height, c.area.height);
  }
}

namespace {

// One frame on a display of width x height: a patterned game over the whole
// virtual screen and a striped one reaching past its left and right edges.
std::vector<uint8_t> presentOn(int width, int height, Aspect aspect) {
  headless::Config display;
  display.displayWidth = width;
  display.displayHeight = height;
  display.aspect = aspect;
  // Each call starts from a fresh world and display, so two frames made in one test don't affect
  // each other.
  resetWorld();
  headless::reset(display);
  Game whole, wide;
  whole.viewport = Rect{0, 0, 1024, 768};
  // The rectangle runs 300 units past both sides of the 1024-wide virtual screen, so without
  // clipping to the area its stripes would light the side bars.
  wide.viewport = Rect{-300, 200, 1324, 400};
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 192; ++y) {
      // Pixels are stored column by column, 256 bytes apart. The values stay within 1 to 15 and so
      // are never the black 0: x = 1, y = 2 gives 1 + 13 % 15 = 14.
      whole.pixels[x * 256 + y] = static_cast<uint8_t>(1 + (x * 7 + y * 3) % 15);
      wide.pixels[x * 256 + y] = static_cast<uint8_t>(x % 2 ? 3 : 0);
    }
  // The frame follows a fixed order: set up the display, clear, draw the games, swap, and only
  // then compose the picture.
  platformSetupDisplay(width, height, quadVertices, quadTexCoords);
  platformClearScreen();
  whole.draw();
  wide.draw();
  platformSwapBuffers();
  return capture::composeFrame();
}

}  // namespace

// Kept, the picture inside the area is exactly what a display of the area's
// size shows stretched; outside it, nothing at all, not even a game reaching
// past the virtual screen's edge.
TEST(DrawArea, KeptPictureIsTheStretchedOneOfTheAreaWithBlackAround) {
  struct Case {
    int width, height;
  };
  // The sizes cover bars at the sides, bars above and below, and no bars at all, where the outside
  // check has nothing to count.
  for (const Case& c : {Case{1280, 720}, Case{2560, 1080}, Case{800, 800}, Case{1024, 768}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const DrawArea area = drawArea(c.width, c.height, Aspect::Keep);
    const std::vector<uint8_t> alone = presentOn(area.width, area.height, Aspect::Stretch);
    const std::vector<uint8_t> kept = presentOn(c.width, c.height, Aspect::Keep);
    // The loops below read through raw pointers, so a wrong size must stop the test here. Each
    // pixel takes three bytes.
    ASSERT_EQ(kept.size(), static_cast<size_t>(c.width) * c.height * 3);
    // Mismatches are counted and checked once per size, so a broken picture gives one failure
    // instead of one for each pixel.
    long differ = 0, litOutside = 0;
    for (int row = 0; row < c.height; ++row)  // rows from the top
      for (int x = 0; x < c.width; ++x) {
        const uint8_t* k = kept.data() + (static_cast<size_t>(row) * c.width + x) * 3;
        const int y = c.height - 1 - row;  // from the bottom, as the area
        // The area is half-open: at 1280x720 it covers x from 160 to 1119, and 1120 already
        // belongs to the right bar.
        const bool inside = x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
        if (!inside) {
          litOutside += (k[0] | k[1] | k[2]) != 0;
          continue;
        }
        // Turns the height above the area's bottom back into a row from the top of the smaller
        // picture. At 800x800, row 100 has y = 699, which is 599 above the area's bottom, so
        // aloneRow is 0.
        const int aloneRow = area.height - 1 - (y - area.y);
        const uint8_t* a = alone.data() + (static_cast<size_t>(aloneRow) * area.width + (x - area.x)) * 3;
        differ += std::memcmp(k, a, 3) != 0;
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(litOutside, 0);
  }
}
