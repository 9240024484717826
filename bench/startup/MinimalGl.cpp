// MinimalGl.cpp -- the least an SDL + OpenGL program does before its first
// frame: video up, a full-screen GL mode at the desktop size, one cleared
// frame swapped. The yardstick for the game's own start-up (startup.sh).
#include <GL/gl.h>
#include <SDL.h>

int main(int, char*[]) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 4;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (!SDL_SetVideoMode(info->current_w, info->current_h, 32, SDL_FULLSCREEN | SDL_OPENGL)) return 5;
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapBuffers();
  SDL_Quit();
  return 0;
}
