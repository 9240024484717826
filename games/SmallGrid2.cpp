// SmallGrid2.cpp -- the second small room, at half the scale: its table, tiles,
// SPDX-License-Identifier: MIT
// sounds and button flag.
#include "games/SmallGrid2.h"

#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "gfx/TileIds.h"

// Listed from the bottom row (y = 0) up, each row from x = 0 to 7.
const int32_t smallGrid2Cells[gridRoomColumns * gridRoomRows] = {
    1, 1, 1, 1, -1, -1, -1, -1,  // y = 0
    1, 0, 0, 1, 1,  1,  1,  -1,  // y = 1
    1, 0, 0, 1, 0,  0,  1,  -1,  // y = 2
    1, 0, 2, 0, 0,  0,  1,  1,   // y = 3, the button at (2, 3)
    1, 0, 0, 0, 0,  0,  3,  1,   // y = 4, the start pad at (6, 4)
    1, 1, 1, 1, 1,  1,  1,  1,   // y = 5
};

namespace {

const GridRoom smallGrid2Room = {
    smallGrid2Cells,
    8,
    &button1Held,
    {sampleButton1, 0.1f},
    {sampleRelease1, 0.08f},
    {sampleStep2, 0.1f},
    tileSmallGrid2Floor, tileSmallGrid2Wall, tileSmallGrid2Button, tileSmallGrid2StartPad,
    tileSmallGrid2Figure,
};

}  // namespace

SmallGrid2::SmallGrid2() : figure{6, 4, 0, 0, 0} {}

void SmallGrid2::update(int ticks) { updateGridRoom(*this, smallGrid2Room, figure, ticks); }

void SmallGrid2::draw() { drawGridRoom(*this, smallGrid2Room, figure); }

GameProbe SmallGrid2::probe() {
  return probeGridRoom(smallGrid2Room, figure);
}
