// PadKeys.cpp -- the gamepad and the keyboard's arrows joined into one set of arrow keys.
// SPDX-License-Identifier: MIT
#include "platform/PadKeys.h"

#include "core/Keys.h"

namespace {

// The arrows in the order of PadKeys::held.
enum Arrow { up, down, right, left };
constexpr int arrowKeys[4] = {keyArrowUp, keyArrowDown, keyArrowRight, keyArrowLeft};

// The sources, one bit each.
constexpr uint8_t fromKeyboard = 1, fromHat = 2, fromStick = 4;

void append(std::vector<PlatformEvent>& out, PlatformEvent::Type type, int key) {
  PlatformEvent e;
  e.type = type;
  e.key = key;
  out.push_back(e);
}

// Sets which arrows source holds: wanted[a] for each arrow a. Releases come
// first, so a move from one side to the other lets go before it presses.
void holdFrom(PadKeys& pad, uint8_t source, const bool wanted[4], std::vector<PlatformEvent>& out) {
  for (int a = 0; a < 4; ++a) {
    if (wanted[a] || !(pad.held[a] & source)) continue;
    pad.held[a] = static_cast<uint8_t>(pad.held[a] & ~source);
    if (pad.held[a] == 0) append(out, PlatformEvent::KeyUp, arrowKeys[a]);
  }
  for (int a = 0; a < 4; ++a) {
    if (!wanted[a] || (pad.held[a] & source)) continue;
    if (pad.held[a] == 0) append(out, PlatformEvent::KeyDown, arrowKeys[a]);
    pad.held[a] = static_cast<uint8_t>(pad.held[a] | source);
  }
}

// Where one axis counts as pushed now, given where it counted before: a push
// starts beyond padStickPress and lasts until the value is back inside
// padStickRelease (or beyond padStickPress the other way).
int8_t stickSide(int8_t was, int value) {
  if (value > padStickPress) return 1;
  if (value < -padStickPress) return -1;
  if (was > 0 && value >= padStickRelease) return 1;
  if (was < 0 && value <= -padStickRelease) return -1;
  return 0;
}

}  // namespace

void padKeyboard(PadKeys& pad, const PlatformEvent& event, std::vector<PlatformEvent>& out) {
  if (event.type == PlatformEvent::KeyDown || event.type == PlatformEvent::KeyUp) {
    for (int a = 0; a < 4; ++a) {
      if (event.key != arrowKeys[a]) continue;
      bool wanted[4];
      for (int b = 0; b < 4; ++b) wanted[b] = (pad.held[b] & fromKeyboard) != 0;
      wanted[a] = event.type == PlatformEvent::KeyDown;
      holdFrom(pad, fromKeyboard, wanted, out);
      return;
    }
  }
  out.push_back(event);
}

void padHat(PadKeys& pad, int bits, std::vector<PlatformEvent>& out) {
  const bool wanted[4] = {(bits & padHatUp) != 0, (bits & padHatDown) != 0, (bits & padHatRight) != 0,
                          (bits & padHatLeft) != 0};
  holdFrom(pad, fromHat, wanted, out);
}

void padAxis(PadKeys& pad, int axis, int value, std::vector<PlatformEvent>& out) {
  if (axis != 0 && axis != 1) return;
  pad.stick[axis] = stickSide(pad.stick[axis], value);
  const bool wanted[4] = {pad.stick[1] < 0, pad.stick[1] > 0, pad.stick[0] > 0, pad.stick[0] < 0};
  holdFrom(pad, fromStick, wanted, out);
}

void padButton(PadKeys& pad, int button, bool down, std::vector<PlatformEvent>& out) {
  if (button == pad.startButton) append(out, down ? PlatformEvent::KeyDown : PlatformEvent::KeyUp, keyP);
}

void padRelease(PadKeys& pad, std::vector<PlatformEvent>& out) {
  const bool none[4] = {false, false, false, false};
  holdFrom(pad, fromHat, none, out);
  holdFrom(pad, fromStick, none, out);
  pad.stick[0] = pad.stick[1] = 0;
}

bool PadEvents::take(PlatformEvent& event) {
  if (next < events.size()) {
    event = events[next++];
    return true;
  }
  events.clear();
  next = 0;
  return false;
}
