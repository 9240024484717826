// Director.h -- the timeline that takes over once six games run: the last three
// SPDX-License-Identifier: MIT
// arrivals, the music's rise, the shuffles and the end of the run.
#pragma once

#include "core/Rect.h"

// One main-loop pass that played `ticks` ticks (called while six or more games run).
void directorPass(int ticks);

// Moves the nine target rects one place along a random cycle through game 0,
// widening every rect that lands on a game other than game 0.
void shuffleViewports();

// Pulls each edge of rect toward the matching screen edge: its distance is
// multiplied by f.
Rect widen(const Rect& rect, float f);
