// WebPlatform.cpp -- what the browser does differently in the SDL seam: the
// SPDX-License-Identifier: MIT
// video mode needs a WebGL context, key codes come in two styles, and the
// browser itself paces the main loop.
#include <SDL.h>
#include <emscripten.h>

#include "platform/Seam.h"
#include "platform/web/WebCanvas.h"
#include "platform/web/WebPlatform.h"

namespace {

// Emscripten's SDL 1.2 gives keys without a character the codes of the newer
// SDL (scan code + 1024); the games know the classic ones.
int classicKey(int key) {
  switch (key) {
    case 1103: return 275;  // right
    case 1104: return 276;  // left
    case 1105: return 274;  // down
    case 1106: return 273;  // up
    case 1081: return 301;  // caps lock
    case 1107: return 300;  // num lock
    case 1248: return 306;  // left ctrl
    case 1249: return 304;  // left shift
    case 1250: return 308;  // left alt
    case 1251: return 311;  // left super
    case 1252: return 305;  // right ctrl
    case 1253: return 303;  // right shift
    case 1254: return 307;  // right alt
    case 1255: return 312;  // right super
    default: return key;
  }
}

}  // namespace

// The data package is mounted at /dat by the page before the game starts.
std::string platformDataFolder() { return "/dat/"; }

bool platformSetVideoMode(int& width, int& height) {
  SDL_Surface* surface = SDL_SetVideoMode(width, height, 32, SDL_OPENGL);
  // Without WebGL the surface comes back all the same, with no context behind it.
  const bool haveGl = EM_ASM_INT({ return Module['ctx'] ? 1 : 0; }) != 0;
  if (!surface || !haveGl || surface->w <= 0 || surface->h <= 0) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

bool platformPollEvent(PlatformEvent& event) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) {
    webFollowCanvas();  // the queue empties once a pass, before the pass draws
    return false;
  }
  switch (e.type) {
    case SDL_KEYDOWN: event.type = PlatformEvent::KeyDown; event.key = classicKey(e.key.keysym.sym); break;
    case SDL_KEYUP: event.type = PlatformEvent::KeyUp; event.key = classicKey(e.key.keysym.sym); break;
    case SDL_QUIT: event.type = PlatformEvent::Quit; event.key = 0; break;
    default: event.type = PlatformEvent::Other; event.key = 0; break;
  }
  return true;
}

namespace {

bool steady = false;
uint32_t steadyNow = 0;

}  // namespace

void webUseSteadyClock() {
  steady = true;
  steadyNow = SDL_GetTicks();
}

void webStallSteadyClock(uint32_t ms) {
  if (steady) steadyNow += ms;
}

uint32_t platformTicks() { return steady ? steadyNow : SDL_GetTicks(); }

// One main-loop pass runs per animation frame, so there is nothing to sleep
// away (and sleeping on the browser's main thread is not possible). On the
// steady clock the nap is what moves time on.
void platformDelay(uint32_t ms) {
  if (steady) steadyNow += ms;
}
