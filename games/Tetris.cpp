// Tetris.cpp -- stand-in until the game itself lands.
#include "games/Tetris.h"

Tetris::Tetris() {}

void Tetris::update(int) {}

void Tetris::draw() {
  endDissolve();
  Game::draw();
}
