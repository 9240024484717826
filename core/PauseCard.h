// PauseCard.h -- the picture of a paused run: every game as its last frame
// SPDX-License-Identifier: MIT
// showed it, dimmed, and the "PAUSED" card over the middle of the screen.
#pragma once

#include "core/Rect.h"

// Where the card shows, in virtual-screen units: 256 x 192 in the middle, two
// units to a pixel of its 128 x 96 picture.
constexpr Rect pauseCardViewport{384, 288, 640, 480};

// Clears the screen and presents every game's last picture at a quarter of
// its brightness in its viewport (the pictures and viewports themselves are
// left alone), then the card (tile tilePause) in pauseCardViewport, blended
// on top as a game's picture is. The caller swaps. The first call makes the
// card's texture; without the tile in the tileset the card is black and adds
// nothing.
void drawPausedPicture();
