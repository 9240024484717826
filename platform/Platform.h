// Platform.h -- the one seam between the game and the machine.
//
// Everything that touches the window, OpenGL, the clock, the keyboard, the
// audio device or the question of where the data lives goes through these
// calls. Two implementations exist and one is chosen at link time:
// SdlPlatform.cpp (the real window, SDL 1.2 and OpenGL) and
// HeadlessPlatform.cpp (a simulated clock, scripted keys and a software
// compositor, linked by the tests and the run driver). Nothing else in the
// project includes SDL or OpenGL headers.
#pragma once

#include <cstdint>
#include <string>

#include "core/Rect.h"

struct PlatformEvent {
  enum Type { None, KeyDown, KeyUp, Quit, Other };
  Type type = None;
  int key = 0;  // SDL 1.2 key symbol for KeyDown and KeyUp
};

// Called once, by the first dataPath: the folder holding "tileset" and
// "samples/", ending in '/'. The real seam takes the first that exists of
// "dat/" beside the executable, the installed data folder (compiled in from
// the install prefix, then the same place relative to the executable, for an
// installed tree unpacked elsewhere), and falls back to "dat/" in the working
// directory. The headless twin looks beside the executable, then in the
// working directory, so the tests and tools read the build's data.
std::string platformDataFolder();

// Called once by start-up: the seed for the standard random generator
// (the calendar time in the real seam, a fixed value in the headless one).
unsigned platformRandomSeed();

// Starts the video subsystem only. Negative on failure.
int platformInitVideo();

// Asks for a double-buffered GL context (before the mode is set).
void platformRequestDoubleBuffer();

// The desktop size in pixels, read before the mode is set. 0 x 0 when unknown.
void platformDesktopSize(int& width, int& height);

// Opens the full-screen OpenGL mode at width x height, 32 bits per pixel.
// Returns false when no mode could be set or when the video driver shows
// nothing a player could see (offscreen, dummy or text-only drivers); then no
// GL call has been made. On success width and height hold the size of the
// surface actually obtained.
bool platformSetVideoMode(int& width, int& height);

// Puts the GL viewport, the projection, the caption, the cursor, key repeat,
// the fixed GL state, the scale from the 1024 x 768 virtual screen, additive
// blending and the shared quad arrays (six vertices each, two floats a vertex)
// in place for a display of width x height pixels.
void platformSetupDisplay(int width, int height, const float* quadVertices,
                          const float* quadTexCoords);

// Creates a nearest-filtered, repeating texture and uploads the 256 x 256 RGB
// image once. Returns its name.
unsigned platformCreateTexture(const uint8_t* rgb256);

// Clears the colour buffer to black.
void platformClearScreen();

// Re-specifies texture as a size x size RGB image from rgb and draws the shared
// quad scaled into viewport (virtual-screen units), blended additively.
void platformPresentGame(unsigned texture, const uint8_t* rgb, int size, const Rect& viewport);

// Shows the finished picture.
void platformSwapBuffers();

// Takes the next pending event; false when the queue is empty.
bool platformPollEvent(PlatformEvent& event);

// The millisecond clock and a nap.
uint32_t platformTicks();
void platformDelay(uint32_t ms);

// The audio device: 22050 frames per second, signed 16-bit little-endian
// stereo, 2048-frame buffers, filled by callback on the device's thread.
// Returns false when the device cannot be opened.
using PlatformAudioCallback = void (*)(void* user, uint8_t* stream, int length);
bool platformOpenAudio(PlatformAudioCallback callback);
void platformPauseAudio(int pause);
void platformCloseAudio();

// Shuts SDL down.
void platformQuit();
