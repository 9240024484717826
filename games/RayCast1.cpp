// RayCast1.cpp -- stand-in until the game itself lands.
#include "games/RayCast1.h"

RayCast1::RayCast1() {}

void RayCast1::update(int) {}

void RayCast1::draw() {
  endDissolve();
  Game::draw();
}
