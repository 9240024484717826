// SmallGrid.cpp -- stand-in until the game itself lands.
#include "games/SmallGrid.h"

SmallGrid::SmallGrid() {}

void SmallGrid::update(int) {}

void SmallGrid::draw() {
  endDissolve();
  Game::draw();
}
