// MinimalGl.cpp -- the least an SDL + OpenGL program does before its first
// SPDX-License-Identifier: MIT
// frame: video up, a full-screen GL mode at the desktop size, one cleared
// frame swapped. The yardstick for the game's own start-up (startup.sh),
// which reads the wall clock (nanoseconds) printed at that frame.
#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <ctime>

int main(int, char*[]) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 4;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!SDL_SetVideoMode(info->current_w, info->current_h, 32, SDL_FULLSCREEN | SDL_OPENGL)) return 5;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapBuffers();
  timespec at{};
  clock_gettime(CLOCK_REALTIME, &at);
  std::printf("first frame at %lld\n", static_cast<long long>(at.tv_sec) * 1000000000LL + at.tv_nsec);
  std::fflush(stdout);
  SDL_Quit();
  return 0;
}
