// SdlPlatform.cpp -- the platform seam on SDL 1.2 and fixed-function OpenGL.
// SPDX-License-Identifier: MIT
// With SdlMain.cpp, the only code of the desktop game that includes SDL or
// OpenGL headers. The page has its own seam (platform/web/WebPlatform.cpp).
#include <SDL.h>
#include <GL/gl.h>

#include <cstring>
#include <ctime>

#include "platform/DataFolder.h"
#include "platform/Seam.h"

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

int platformInitVideo() { return SDL_Init(SDL_INIT_VIDEO); }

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

}  // namespace

bool platformSetVideoMode(int& width, int& height) {
  if (!driverIsVisible()) return false;
  SDL_Surface* surface = SDL_SetVideoMode(width, height, 32, SDL_FULLSCREEN | SDL_OPENGL);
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
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, width, 0, height, -1, 1);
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
  // One virtual-screen unit: 1024 x 768 stretched over the whole display.
  glScalef(static_cast<float>(width) * 0.0009765625f, static_cast<float>(height) / 768.0f, 1);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  // Additive blending: overlapping viewports add their colours.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  glVertexPointer(2, GL_FLOAT, 0, quadVertices);
  glTexCoordPointer(2, GL_FLOAT, 0, quadTexCoords);
  firstNapWarmsUp = true;
}

unsigned platformCreateTexture(const uint8_t* rgb256) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 256, 256, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb256);
  return texture;
}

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

bool platformPollEvent(PlatformEvent& event) {
  SDL_Event e;
  if (!SDL_PollEvent(&e)) return false;
  switch (e.type) {
    case SDL_KEYDOWN: event.type = PlatformEvent::KeyDown; event.key = e.key.keysym.sym; break;
    case SDL_KEYUP: event.type = PlatformEvent::KeyUp; event.key = e.key.keysym.sym; break;
    case SDL_QUIT: event.type = PlatformEvent::Quit; event.key = 0; break;
    default: event.type = PlatformEvent::Other; event.key = 0; break;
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

bool platformOpenAudio(PlatformAudioCallback callback) {
  SDL_AudioSpec desired;
  std::memset(&desired, 0, sizeof desired);
  desired.freq = 22050;
  desired.format = AUDIO_S16LSB;
  desired.channels = 2;
  desired.samples = 2048;
  desired.callback = callback;
  desired.userdata = nullptr;
  // No "obtained" record: SDL then converts to whatever the device really
  // takes, so the mixer's fixed format is always heard correctly.
  return SDL_OpenAudio(&desired, nullptr) != -1;
}

void platformPauseAudio(int pause) { SDL_PauseAudio(pause); }

void platformCloseAudio() { SDL_CloseAudio(); }

void platformQuit() { SDL_Quit(); }
