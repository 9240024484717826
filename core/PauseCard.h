// PauseCard.h -- the "PAUSED" card drawn over the middle of the screen while
// SPDX-License-Identifier: MIT
// the run is paused.
#pragma once

#include "core/Rect.h"

// Where the card shows, in virtual-screen units: 256 x 192 in the middle, two
// units to a pixel of its 128 x 96 picture.
constexpr Rect pauseCardViewport{384, 288, 640, 480};

// Presents the card (tile tilePause) in pauseCardViewport, blended onto what
// the frame holds so far, as a game's picture is. The first call makes its
// texture; without the tile in the tileset the card is black and adds nothing.
void drawPauseCard();
