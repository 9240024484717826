// Seam.h -- the one seam between the game and the machine.
// SPDX-License-Identifier: MIT
//
// Everything that touches the window, OpenGL, the clock, the keyboard, the
// audio device or the question of where the data lives goes through these
// calls. Three implementations exist and one is chosen at link time:
// SdlPlatform.cpp (the real window, SDL 1.2 and OpenGL), web/WebPlatform.cpp
// (the page: Emscripten's SDL and WebGL, one thread, the browser's own pace)
// and HeadlessPlatform.cpp (a simulated clock, scripted keys and a record of
// what is presented, linked by the tests and the tools). Nothing else in the
// project includes SDL or OpenGL headers.
//
// Every call comes from the main thread, except the audio callback, which the
// device's thread runs. Each call below says who makes it and when.
#pragma once

#include <cstdint>
#include <string>

#include "core/Rect.h"

struct PlatformEvent {
  enum Type { None, KeyDown, KeyUp, Quit, Other };
  Type type = None;
  int key = 0;  // SDL 1.2 key symbol for KeyDown and KeyUp
};

// Called once, by the first dataPath (core/DataPath.cpp), as start-up first
// reads the tileset or a sound: the folder holding "tileset" and
// "samples/", ending in '/'. The real seam takes the first that exists of
// "dat/" beside the executable, the installed data folder (compiled in from
// the install prefix, then the same place relative to the executable, for an
// installed tree unpacked elsewhere), and falls back to "dat/" in the working
// directory. The headless twin looks beside the executable, then in the
// working directory, so the tests and tools read the build's data.
std::string platformDataFolder();

// Called once by start-up (init), first of all: the seed for the game's random
// generator (the calendar time in the real seam, a fixed value in the headless one).
unsigned platformRandomSeed();

// Called by start-up and by the sound loader before each starts its helper
// thread: whether this machine runs threads at all. False in the page, which
// has one thread; start-up then reads the tileset and the first sounds itself,
// and the seam's own main loop brings in the other sounds one a frame.
bool platformCanStartThreads();

// Called by init right after seeding: starts the video subsystem only.
// Negative on failure (init then ends the process with its own status).
int platformInitVideo();

// Called by init after the video subsystem starts, before the mode is set:
// asks for a double-buffered GL context.
void platformRequestDoubleBuffer();

// Called by setVideoMode before the mode is set: the desktop size in pixels,
// which the game asks for. 0 x 0 when unknown.
void platformDesktopSize(int& width, int& height);

// Called once by setVideoMode with the desktop size: opens the full-screen
// OpenGL mode at width x height, 32 bits per pixel (the real seam opens a
// window instead when the command line asks for one, no larger than width x
// height).
// Returns false when no mode could be set or when the video driver shows
// nothing a player could see (offscreen, dummy or text-only drivers); then no
// GL call has been made. On success width and height hold the size of the
// surface actually obtained.
bool platformSetVideoMode(int& width, int& height);

// Called by setupDisplay once the mode is set, before any game exists: puts
// the GL viewport, the projection, the caption, the cursor, key repeat, the
// fixed GL state, the scale from the 1024 x 768 virtual screen, additive
// blending and the shared quad arrays (six vertices each, two floats a vertex;
// the core's, which live as long as the process) in place for a display of
// width x height pixels. The virtual screen covers the whole display, or,
// when the aspect is to be kept, its centred 4:3 part (drawArea in
// platform/Options.h), with black around it.
void platformSetupDisplay(int width, int height, const float* quadVertices,
                          const float* quadTexCoords);

// Called by each game's constructor (the Game base), when the factory adds the
// game: creates a nearest-filtered, repeating texture and uploads the
// 256 x 256 RGB image once. Returns its name.
unsigned platformCreateTexture(const uint8_t* rgb256);

// Called by the main loop at the start of every pass that draws: clears the
// colour buffer to black.
void platformClearScreen();

// Called by Game::draw, once for each game in every pass that draws, after the
// clear: re-specifies texture as a size x size RGB image from rgb and draws
// the shared quad scaled into viewport (virtual-screen units), blended additively.
void platformPresentGame(unsigned texture, const uint8_t* rgb, int size, const Rect& viewport);

// Called by the main loop after the last game's draw: shows the finished picture.
void platformSwapBuffers();

// Called by the main loop at the start of every pass, until it returns false:
// takes the next pending event.
bool platformPollEvent(PlatformEvent& event);

// Called by the main loop once a pass (and when its clock starts): the
// millisecond clock.
uint32_t platformTicks();
// Called by the main loop at the end of every pass: a nap of ms milliseconds
// (the headless seam's clock moves only here).
void platformDelay(uint32_t ms);

// The audio device: 22050 frames per second, signed 16-bit little-endian
// stereo, 2048-frame buffers, filled by the callback on the device's thread
// (the mixer's mixAudio).
using PlatformAudioCallback = void (*)(void* user, uint8_t* stream, int length);
// Called once by initAudio during start-up, after the first sounds are loaded
// and the loader has started. False when the device cannot be opened; the
// real seam returns true without a device when the command line asks to play
// silently then (or always), and the callback never runs.
bool platformOpenAudio(PlatformAudioCallback callback);
// Called by initAudio with 0 once the device is open (the callback starts
// running), and by closeAudio with 1 at shutdown.
void platformPauseAudio(int pause);
// Called by closeAudio at shutdown, after the pause.
void platformCloseAudio();

// Called last by shutdown, after the audio device is closed: shuts SDL down.
void platformQuit();
