// SmallGrid2.cpp -- stand-in until the game itself lands.
#include "games/SmallGrid2.h"

SmallGrid2::SmallGrid2() {}

void SmallGrid2::update(int) {}

void SmallGrid2::draw() {
  endDissolve();
  Game::draw();
}
