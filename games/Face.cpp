// Face.cpp -- the neutral face with one look drawn over it per held direction
// SPDX-License-Identifier: MIT
// key, and the face's own scattered row dissolve at the end of a run.
#include "games/Face.h"

#include "audio/Audio.h"
#include "core/CoreState.h"
#include "core/Keys.h"
#include "gfx/TileBlitter.h"
#include "gfx/TileIds.h"

namespace {

constexpr int neutralLook = 0;
constexpr int centreX = 16, centreY = 12;

// The image column of the look for key, or -1 for a key the face ignores
// (up and w among them).
int lookFor(int key) {
  switch (key) {
    case keyA: case keyArrowLeft:  return 3;
    case keyD: case keyArrowRight: return 4;
    case keyS: case keyArrowDown:  return 5;
    default: return -1;
  }
}

}  // namespace

Face::Face() { raiseMusicLevel(14); }

void Face::draw() {
  drawTile(tileFace, this, 0, neutralLook, centreX, centreY, 4);
  // Newest first, so the look of the key pressed earliest is drawn last, on top.
  for (auto it = heldKeys.rbegin(); it != heldKeys.rend(); ++it) {
    const int look = lookFor(*it);
    if (look >= 0) drawTile(tileFace, this, 0, look, centreX, centreY, 4);
  }
  if (endPhase != 0) {
    const int w = width(), h = height(), s = textureSize();
    for (int y = 0; y < h; ++y) {
      if ((31 * y) % 80 >= endPhase) continue;
      for (int x = 0; x < w; ++x) pixels[x * s + y] = 0;
    }
  }
  Game::draw();
}
