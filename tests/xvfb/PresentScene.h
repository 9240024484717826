// PresentScene.h -- a fixed frame of three overlapping games, drawn once through
// SPDX-License-Identifier: MIT
// the real GL seam and once through the software compositor, to compare them.
#pragma once

#include <vector>

#include "core/Game.h"

// Creates the three games (the display must be set up first).
std::vector<Game*> makeScene();
// Deletes the games of makeScene.
void deleteScene(const std::vector<Game*>& games);

// Paints every game's framebuffer and presents the frame.
void drawScene(const std::vector<Game*>& games);
