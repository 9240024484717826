// WebCanvas.h -- the GL viewport follows the page's canvas.
// SPDX-License-Identifier: MIT
#pragma once

// The page resizes the canvas's drawing buffer whenever the window or its
// pixel ratio changes. Called once a frame, before the frame is cleared: when
// the drawing buffer's size differs from the last call's, the GL viewport is
// set to the whole new buffer. The projection stays as start-up made it, so
// the virtual screen still covers exactly the viewport.
void webFollowCanvas();
