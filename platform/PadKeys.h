// PadKeys.h -- turns a gamepad's d-pad, first stick and start button, and the
// SPDX-License-Identifier: MIT
// keyboard's arrow keys, into the arrow and P key events the games see.
//
// Plain code with no SDL in it: the seam that owns the joystick feeds it the
// raw values it reads (SDL 1.2's joystick events on the desktop, the browser's
// gamepads in the page) and passes on what it appends. The games cannot tell
// a pad from the keyboard: a direction of the d-pad or the stick is a key-down
// of that arrow, its release the key-up.
//
// Each arrow is held by a set of sources (the keyboard, the d-pad, the stick).
// Its key-down is appended when the set goes from empty to non-empty and its
// key-up when the set empties again, so an arrow held on the keyboard and on
// the pad stays held until both let go, and never gets two key-downs in a row.
//
// The stick counts as pushed along an axis beyond a third of its range and as
// released only once back inside a quarter: a stick resting near the edge of
// the dead zone never chatters. Only axes 0 (left -, right +) and 1 (up -,
// down +) are read. The start button is a key-down and key-up of P.
//
// Every function appends 0 to 4 events to out, key-ups before key-downs, and
// never removes any. Nothing here can fail.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Seam.h"

// The d-pad's bits, as SDL's hat values give them.
constexpr int padHatUp = 1, padHatRight = 2, padHatDown = 4, padHatLeft = 8;

// Where the stick counts as pushed and as let go (of 32767 either way).
constexpr int padStickPress = 32767 / 3;    // 10922: beyond this it is pushed
constexpr int padStickRelease = 32767 / 4;  // 8191: inside this it is let go

// The button that pauses when no other is chosen: Start on the common
// XInput-style pads (A, B, X, Y, LB, RB, Back, Start, ...).
constexpr int padDefaultStartButton = 7;

// The translator's state: which sources hold each arrow, where the stick
// points. Start it value-initialised (PadKeys pad;).
struct PadKeys {
  uint8_t held[4] = {};    // per arrow (Up, Down, Right, Left): the sources holding it
  int8_t stick[2] = {};    // per axis 0, 1: -1, 0 or +1, where it counts as pushed
  int startButton = padDefaultStartButton;  // the button that acts as P
};

// A keyboard event: an arrow key's KeyDown or KeyUp joins the other sources
// (appending that arrow's event only when its set of sources starts or stops
// being empty); every other event, arrow or not, is appended unchanged.
void padKeyboard(PadKeys& pad, const PlatformEvent& event, std::vector<PlatformEvent>& out);

// The d-pad now shows bits (padHat* ORed; 0 when centred, diagonals have two).
void padHat(PadKeys& pad, int bits, std::vector<PlatformEvent>& out);

// Axis axis now reads value (-32768 .. 32767). Axes other than 0 and 1 are ignored.
void padAxis(PadKeys& pad, int axis, int value, std::vector<PlatformEvent>& out);

// Button button went down (down true) or up. The start button appends a
// KeyDown or KeyUp of P; every other button appends nothing.
void padButton(PadKeys& pad, int button, bool down, std::vector<PlatformEvent>& out);

// Lets go of everything the pad holds (the d-pad and the stick, not the
// keyboard), as when the pad is taken away: appends the key-ups that follow.
void padRelease(PadKeys& pad, std::vector<PlatformEvent>& out);

// What the translator made of one raw event, handed out one at a time: each
// seam's platformPollEvent takes from it, and refills events from its next
// raw event whenever take finds none left.
struct PadEvents {
  std::vector<PlatformEvent> events;
  size_t next = 0;
  // The next event not yet taken; false (and events emptied for the next
  // fill) when every one is taken.
  bool take(PlatformEvent& event);
};
