// SdlPlatform.cpp -- the platform seam on SDL 1.2 and fixed-function OpenGL.
// SPDX-License-Identifier: MIT
// With SdlMain.cpp, the only code of the desktop game that includes SDL or
// OpenGL headers. The page has its own seam (platform/web/WebPlatform.cpp).
#include <SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/DataFolder.h"
#include "platform/PadKeys.h"
#include "platform/DisplayLoss.h"
#include "platform/Options.h"
#include "platform/SdlAudio.h"
#include "platform/Seam.h"

namespace {

// What the command line asked for (SdlMain.cpp).
Options chosen;

}  // namespace

void platformUseOptions(const Options& options) { chosen = options; }

// Where the install puts the data; the build defines both from the install
// prefix, the second relative to the installed executable's folder.
#ifndef QUORVEL_INSTALLED_DATA
#define QUORVEL_INSTALLED_DATA "/usr/local/share/games/quorvel/dat/"
#define QUORVEL_INSTALLED_DATA_FROM_EXECUTABLE "../share/games/quorvel/dat/"
#endif

std::string platformDataFolder() {
  const std::string exe = executableFolder();
  const std::string beside = exe.empty() ? "" : exe + "dat/";
  const std::string unpacked = exe.empty() ? "" : exe + QUORVEL_INSTALLED_DATA_FROM_EXECUTABLE;
  return firstFolder({beside, QUORVEL_INSTALLED_DATA, unpacked}, "dat/");
}

bool platformCanStartThreads() { return true; }

unsigned platformRandomSeed() { return static_cast<unsigned>(std::time(nullptr)); }

int platformInitVideo() {
  const int result = SDL_Init(SDL_INIT_VIDEO);
  if (result >= 0) watchForLostDisplay();
  return result;
}

void platformRequestDoubleBuffer() { SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1); }

void platformDesktopSize(int& width, int& height) {
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  width = info ? info->current_w : 0;
  height = info ? info->current_h : 0;
}

namespace {

// Drivers that show a player nothing, or only text: without a display classic
// SDL falls back to a text-mode driver and the compatibility library to an
// invisible offscreen one.
bool driverIsVisible() {
  char name[64] = {0};
  if (!SDL_VideoDriverName(name, sizeof name)) return false;
  static const char* const hidden[] = {"dummy", "offscreen", "aalib", "caca", "evdev"};
  for (const char* h : hidden)
    if (std::strcmp(name, h) == 0) return false;
  return true;
}

// --window: the size asked for, no larger than the desktop's width x height.
void clampWindowToDesktop(int& width, int& height) {
  if (chosen.windowWidth < width) width = chosen.windowWidth;
  if (chosen.windowHeight < height) height = chosen.windowHeight;
}

}  // namespace

bool platformSetVideoMode(int& width, int& height) {
  if (!driverIsVisible()) return false;
  Uint32 flags = SDL_FULLSCREEN | SDL_OPENGL;
  if (chosen.window) {
    clampWindowToDesktop(width, height);
    flags = SDL_OPENGL;
  }
  SDL_Surface* surface = SDL_SetVideoMode(width, height, 32, flags);
  watchForLostDisplay();  // again: SDL may have put in its own handler meanwhile
  if (!surface || surface->w <= 0 || surface->h <= 0) return false;
  width = surface->w;
  height = surface->h;
  return true;
}

namespace {

// Set when the display is set up: the next nap draws one quad first.
bool firstNapWarmsUp = false;

// One quad drawn as every game's is, but black and one virtual unit small,
// into the back buffer (with additive blending black adds nothing, and the
// frame is cleared before anything is drawn on it). A software renderer
// compiles the code of a state on the first draw in it, which would
// otherwise delay the first frame.
void drawWarmUpQuad() {
  static const uint8_t black[3 * 256 * 256] = {};
  const GLuint texture = platformCreateTexture(black);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glDeleteTextures(1, &texture);
}

}  // namespace

void platformSetupDisplay(int width, int height, const float* quadVertices,
                          const float* quadTexCoords) {
  // The virtual screen covers the whole display, or with --aspect=keep its
  // centred 4:3 part; GL draws nothing outside the viewport, and the clear
  // (which the viewport does not limit) keeps the rest black.
  const DrawArea area = drawArea(width, height, chosen.aspect);
  glViewport(area.x, area.y, area.width, area.height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, area.width, 0, area.height, -1, 1);
  SDL_WM_SetCaption("quorvel", "quorvel");
  SDL_EnableKeyRepeat(0, 0);
  SDL_ShowCursor(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glClearColor(0, 0, 0, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glClear(GL_COLOR_BUFFER_BIT);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_TEXTURE_2D);
  // One virtual-screen unit: 1024 x 768 stretched over the area.
  glScalef(static_cast<float>(area.width) * 0.0009765625f,
           static_cast<float>(area.height) / 768.0f, 1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Additive blending: overlapping viewports add their colours.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glVertexPointer(2, GL_FLOAT, 0, quadVertices);
  glTexCoordPointer(2, GL_FLOAT, 0, quadTexCoords);
  firstNapWarmsUp = true;
}

// platformCreateTexture: platform/GlTexture.cpp, shared with the other seam.

void platformClearScreen() { glClear(GL_COLOR_BUFFER_BIT); }

void platformPresentGame(unsigned texture, const uint8_t* rgb, int size, const Rect& viewport) {
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb);
  glPushMatrix();
  glTranslatef(static_cast<float>(viewport.x0), static_cast<float>(viewport.y0), 0);
  glScalef(static_cast<float>(viewport.x1 - viewport.x0),
           static_cast<float>(viewport.y1 - viewport.y0), 1);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glPopMatrix();
}

void platformSwapBuffers() { SDL_GL_SwapBuffers(); }

namespace {

// The gamepad: the first joystick SDL finds when the game polls first (SDL
// 1.2 finds no pad plugged in later). Its d-pad, first stick and start button
// and the keyboard's arrows go through the pad translator together.
struct Gamepad {
  bool opened = false;
  PadKeys keys;
  PadEvents pending;  // what the last SDL event became, not yet taken
};
Gamepad gamepad;

// The start button: PadKeys' default unless QUORVEL_PAD_START names another
// (a number 0 to 99; anything else is ignored), since SDL 1.2 tells nothing
// of what a button is and pads number their Start differently.
int startButtonFromEnvironment() {
  const char* text = std::getenv("QUORVEL_PAD_START");
  if (!text || !*text || std::strlen(text) > 2) return padDefaultStartButton;
  for (const char* c = text; *c; ++c)
    if (*c < '0' || *c > '9') return padDefaultStartButton;
  return std::atoi(text);
}

// Opens the first joystick, if there is one; without one (or without the
// joystick subsystem) the keyboard alone plays, as before.
void openFirstJoystick() {
  gamepad.opened = true;
  gamepad.keys.startButton = startButtonFromEnvironment();
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return;
  if (SDL_NumJoysticks() < 1 || !SDL_JoystickOpen(0)) return;
  SDL_JoystickEventState(SDL_ENABLE);
}

// What one SDL event becomes: key events (the arrows joined with the pad's),
// the quit event, or Other; the pad's own events turn into arrow or P keys,
// or nothing.
void translateEvent(const SDL_Event& e, std::vector<PlatformEvent>& out) {
  PlatformEvent event;
  switch (e.type) {
    case SDL_KEYDOWN: event.type = PlatformEvent::KeyDown; event.key = e.key.keysym.sym; break;
    case SDL_KEYUP: event.type = PlatformEvent::KeyUp; event.key = e.key.keysym.sym; break;
    case SDL_QUIT: event.type = PlatformEvent::Quit; break;
    case SDL_JOYHATMOTION:
      if (e.jhat.which == 0 && e.jhat.hat == 0) padHat(gamepad.keys, e.jhat.value, out);
      return;
    case SDL_JOYAXISMOTION:
      if (e.jaxis.which == 0) padAxis(gamepad.keys, e.jaxis.axis, e.jaxis.value, out);
      return;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (e.jbutton.which == 0) padButton(gamepad.keys, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN, out);
      return;
    default: event.type = PlatformEvent::Other; break;
  }
  padKeyboard(gamepad.keys, event, out);
}

}  // namespace

bool platformPollEvent(PlatformEvent& event) {
  if (!gamepad.opened) openFirstJoystick();
  while (!gamepad.pending.take(event)) {
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    translateEvent(e, gamepad.pending.events);
  }
  return true;
}

uint32_t platformTicks() { return SDL_GetTicks(); }

void platformDelay(uint32_t ms) {
  // The main loop's first nap comes before its first tick: idle time in
  // which the renderer can be made ready for the first frame.
  if (firstNapWarmsUp) {
    firstNapWarmsUp = false;
    const uint32_t start = SDL_GetTicks();
    drawWarmUpQuad();
    const uint32_t spent = SDL_GetTicks() - start;
    if (spent >= ms) return;
    ms -= spent;
  }
  SDL_Delay(ms);
}

namespace {

// --audio=auto without a device, or --audio=off: nothing is opened, and the
// game goes on without sound. The mixer's callback never runs, so no voice
// ever ends: the game's 32 are soon all taken and further sounds are dropped,
// which bounds what is held.
bool silentAudio = false;

}  // namespace

bool platformOpenAudio(PlatformAudioCallback callback) {
  silentAudio = chosen.audio == AudioMode::Off;
  if (silentAudio) return true;
  if (openSdlAudio(callback)) return true;
  silentAudio = chosen.audio == AudioMode::Auto;
  return silentAudio;
}

void platformPauseAudio(int pause) {
  if (!silentAudio) SDL_PauseAudio(pause);
}

void platformCloseAudio() {
  if (!silentAudio) SDL_CloseAudio();
}

void platformQuit() { SDL_Quit(); }
