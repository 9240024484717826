// PadKeysTest.cpp -- the gamepad's d-pad, stick and start button, and the
// SPDX-License-Identifier: MIT
// keyboard's arrows, as the key events the seam hands the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Keys.h"
#include "platform/HeadlessPlatform.h"
#include "platform/PadKeys.h"
#include "platform/Seam.h"

namespace {

// One thing the machine does: a key ('k', index the key, value 1 down or 0
// up), the d-pad ('h', value its bits), an axis ('a', index the axis) or a
// button ('b', value 1 down or 0 up); and the events the seam then gives,
// written "+Right" for a key-down, "-Right" for a key-up.
struct Step {
  char source;
  int index;
  int value;
  const char* gives;
};

std::string keyName(int key) {
  switch (key) {
    case keyArrowUp: return "Up";
    case keyArrowDown: return "Down";
    case keyArrowRight: return "Right";
    case keyArrowLeft: return "Left";
    case keyP: return "P";
    default: return std::to_string(key);
  }
}

// Everything the seam gives now, as one line.
std::string polled() {
  std::string line;
  PlatformEvent e;
  while (platformPollEvent(e)) {
    if (!line.empty()) line += " ";
    line += (e.type == PlatformEvent::KeyDown ? "+" : e.type == PlatformEvent::KeyUp ? "-" : "?") +
            keyName(e.key);
  }
  return line;
}

// Feeds the steps one by one, each at its own millisecond, and checks what
// each one gives.
void play(const std::vector<Step>& steps) {
  headless::reset();
  uint32_t t = 0;
  for (const Step& s : steps) {
    ++t;
    switch (s.source) {
      case 'k': headless::pushKey(t, s.value != 0, s.index); break;
      case 'h': headless::pushHat(t, s.value); break;
      case 'a': headless::pushAxis(t, s.index, s.value); break;
      case 'b': headless::pushButton(t, s.index, s.value != 0); break;
    }
    headless::advance(1);
    EXPECT_EQ(polled(), s.gives) << "step " << t << ": " << s.source << " " << s.index << " " << s.value;
  }
}

}  // namespace

TEST(PadKeysTest, DpadDirectionsAreArrowKeyDownsAndUps) {
  play({
      {'h', 0, padHatUp, "+Up"},
      {'h', 0, padHatUp | padHatRight, "+Right"},  // a diagonal holds both
      {'h', 0, padHatRight, "-Up"},
      {'h', 0, padHatLeft, "-Right +Left"},  // straight across: the old one goes first
      {'h', 0, padHatDown | padHatLeft, "+Down"},
      {'h', 0, 0, "-Down -Left"},
      {'h', 0, 0, ""},
  });
}

TEST(PadKeysTest, StickPressesBeyondAThirdAndLetsGoInsideAQuarter) {
  play({
      {'a', 0, padStickPress, ""},  // the edge itself is not beyond it
      {'a', 0, padStickPress + 1, "+Right"},
      {'a', 0, padStickRelease, ""},  // still held down to a quarter
      {'a', 0, padStickRelease - 1, "-Right"},
      {'a', 0, -32768, "+Left"},
      {'a', 0, 32767, "-Left +Right"},  // flung across: let go, then pushed
      {'a', 1, -20000, "+Up"},          // axis 1: up is negative
      {'a', 1, 20000, "-Up +Down"},
      {'a', 2, 30000, ""},              // other axes steer nothing
      {'a', 3, -30000, ""},
      {'a', 1, 0, "-Down"},
      {'a', 0, -padStickRelease + 1, "-Right"},
  });
}

TEST(PadKeysTest, AStickWanderingAroundTheDeadZoneNeverChatters) {
  // A worn stick resting near the edge: readings that cross the press line
  // once and then stay between the two lines, and readings from rest that
  // never cross it, give one key-down in all and one key-up at the end.
  std::vector<Step> steps = {{'a', 0, 0, ""}};
  for (int i = 0; i < 20; ++i) steps.push_back({'a', 0, i % 2 ? 7000 : padStickPress - 5, ""});
  steps.push_back({'a', 0, padStickPress + 200, "+Right"});
  for (int i = 0; i < 20; ++i)
    steps.push_back({'a', 0, i % 2 ? padStickRelease + 10 : padStickPress + 300, ""});
  steps.push_back({'a', 0, 500, "-Right"});
  for (int i = 0; i < 20; ++i) steps.push_back({'a', 0, i % 2 ? -7000 : -padStickPress, ""});
  play(steps);
}

TEST(PadKeysTest, TheStartButtonIsPAndNoOtherButtonIsAnything) {
  play({
      {'b', padDefaultStartButton, 1, "+P"},
      {'b', padDefaultStartButton, 0, "-P"},
      {'b', 0, 1, ""},
      {'b', 0, 0, ""},
      {'b', 9, 1, ""},
  });
}

TEST(PadKeysTest, KeyboardAndPadHoldAnArrowTogether) {
  play({
      {'k', keyArrowRight, 1, "+Right"},
      {'h', 0, padHatRight, ""},       // already held: no second key-down
      {'k', keyArrowRight, 0, ""},     // the pad still holds it
      {'a', 0, 30000, ""},             // nor a third source
      {'h', 0, 0, ""},
      {'a', 0, 0, "-Right"},           // the last source lets go
      {'h', 0, padHatLeft, "+Left"},
      {'k', keyArrowLeft, 1, ""},
      {'h', 0, 0, ""},
      {'k', keyArrowLeft, 0, "-Left"},
      {'k', keyArrowLeft, 0, ""},      // a lone arrow key-up holds nothing to let go
  });
}

TEST(PadKeysTest, OtherKeysPassUnchanged) {
  play({
      {'k', keyA, 1, "+97"},
      {'k', keyA, 1, "+97"},
      {'k', 304, 0, "-304"},  // a lone key-up of a modifier too
      {'k', keyP, 1, "+P"},
      {'k', keyEscape, 1, "+27"},
  });
}

TEST(PadKeysTest, ReleasingThePadKeepsTheKeyboardsArrows) {
  PadKeys pad;
  std::vector<PlatformEvent> out;
  PlatformEvent right;
  right.type = PlatformEvent::KeyDown;
  right.key = keyArrowRight;
  padKeyboard(pad, right, out);
  padHat(pad, padHatRight | padHatUp, out);
  padAxis(pad, 0, -30000, out);
  out.clear();
  padRelease(pad, out);
  ASSERT_EQ(out.size(), 2u);  // Up and Left go; Right stays with the keyboard
  EXPECT_EQ(out[0].type, PlatformEvent::KeyUp);
  EXPECT_EQ(out[0].key, keyArrowUp);
  EXPECT_EQ(out[1].key, keyArrowLeft);
  out.clear();
  padAxis(pad, 0, 9000, out);  // the stick starts again from rest
  EXPECT_TRUE(out.empty());
}
