// Bouncer.cpp -- stand-in until the game itself lands.
#include "games/Bouncer.h"

Bouncer::Bouncer() {}

void Bouncer::update(int) {}

void Bouncer::draw() {
  endDissolve();
  Game::draw();
}
