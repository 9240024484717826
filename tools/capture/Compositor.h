// Compositor.h -- the headless seam's last frame as the screen would show it.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

namespace capture {

// Renders the last finished frame into an RGB image of the display size, top
// row first, as the GL state set up by platformSetupDisplay shows it: each
// presented texture is drawn through the quad arrays the display was given,
// scaled into its viewport, nearest texels with wrap-around, blended
// additively, all inside the area the display was set up to draw on (the
// whole display, or its centred 4:3 part when the aspect is kept; black
// around it). Black until the display is set up. Valid until the game draws
// again.
std::vector<uint8_t> composeFrame();

}  // namespace capture
