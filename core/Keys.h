// Keys.h -- the SDL 1.2 key codes the game reacts to, and the direction keys
// SPDX-License-Identifier: MIT
// that every moving game reads the same way.
#pragma once

constexpr int keyEscape = 27;
constexpr int keySpace = 32;
constexpr int keyA = 97, keyD = 100, keyP = 112, keyS = 115, keyW = 119;  // P pauses and resumes
constexpr int keyArrowUp = 273, keyArrowDown = 274, keyArrowRight = 275, keyArrowLeft = 276;
constexpr int firstModifierKey = 303, lastModifierKey = 308;  // shifts, ctrls, alts

// The step of a direction key: Left or 'a' (-1, 0), Right or 'd' (+1, 0),
// Down or 's' (0, -1), Up or 'w' (0, +1). False for any other key.
inline bool keyDirection(int key, int& dx, int& dy) {
  switch (key) {
    case keyA: case keyArrowLeft:  dx = -1; dy = 0; return true;
    case keyD: case keyArrowRight: dx = 1;  dy = 0; return true;
    case keyS: case keyArrowDown:  dx = 0;  dy = -1; return true;
    case keyW: case keyArrowUp:    dx = 0;  dy = 1; return true;
    default: return false;
  }
}
