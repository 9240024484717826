// Face.cpp -- stand-in until the game itself lands.
#include "games/Face.h"

Face::Face() {}

void Face::update(int) {}

void Face::draw() {
  endDissolve();
  Game::draw();
}
