// BigGrid.cpp -- stand-in until the game itself lands.
#include "games/BigGrid.h"

BigGrid::BigGrid() {}

void BigGrid::update(int) {}

void BigGrid::draw() {
  endDissolve();
  Game::draw();
}
