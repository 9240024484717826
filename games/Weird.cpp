// Weird.cpp -- stand-in until the game itself lands.
#include "games/Weird.h"

Weird::Weird() {}

void Weird::update(int) {}

void Weird::draw() {
  endDissolve();
  Game::draw();
}
