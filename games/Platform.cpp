// Platform.cpp -- stand-in until the game itself lands.
#include "games/Platform.h"

Platform::Platform() {}

void Platform::update(int) {}

void Platform::draw() {
  endDissolve();
  Game::draw();
}
