// DisplayLoss.h -- a lost X connection ends the game with its own status.
// SPDX-License-Identifier: MIT
#pragma once

// When the video driver talks to an X server through Xlib (already loaded
// by SDL), makes the loss of that connection (the server ends, the window is
// killed) end the process with exitDisplayLost instead of Xlib's exit(1),
// which is also the status of a missing audio device. Does nothing when
// Xlib is not in the process. Safe to call more than once: SDL may set a
// handler of its own while it brings the display up, so the seam calls this
// after SDL_Init and again after the video mode is set.
void watchForLostDisplay();
