// SmallGrid.cpp -- the first small room: its table, tiles, sounds and button flag.
// SPDX-License-Identifier: MIT
#include "games/SmallGrid.h"

#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "gfx/TileIds.h"

// Listed from the bottom row (y = 0) up, each row from x = 0 to 7.
const int32_t smallGridCells[gridRoomColumns * gridRoomRows] = {
    -1, -1, -1, 1, 1, 1, 1, 1,  // y = 0
    -1, -1, -1, 1, 0, 0, 0, 1,  // y = 1
    1,  1,  1,  1, 2, 1, 0, 1,  // y = 2, the button at (4, 2)
    1,  0,  3,  1, 0, 0, 0, 1,  // y = 3, the start pad at (2, 3)
    1,  0,  0,  0, 0, 0, 0, 1,  // y = 4
    1,  1,  1,  1, 1, 1, 1, 1,  // y = 5
};

namespace {

const GridRoom smallGridRoom = {
    smallGridCells,
    16,
    &button0Held,
    {sampleButton0, 0.15f},
    {sampleRelease0, 0.12f},
    {sampleStep1, 0.1f},
    tileSmallGridFloor, tileSmallGridWall, tileSmallGridButton, tileSmallGridStartPad,
    tileSmallGridFigure,
};

}  // namespace

SmallGrid::SmallGrid() : figure{2, 3, 0, 0, 0} {}

void SmallGrid::update(int ticks) { updateGridRoom(*this, smallGridRoom, figure, ticks); }

void SmallGrid::draw() { drawGridRoom(*this, smallGridRoom, figure); }

GameProbe SmallGrid::probe() {
  return probeGridRoom(smallGridRoom, figure);
}
