// ProcessEnd.h -- ends the process at once with an exit status.
// SPDX-License-Identifier: MIT
#pragma once

// Ends the process with status, without shutdown or destructors: Escape, a key
// after the end of a run, and the start-up failures. If onProcessEnd is set
// (the tests and the run driver set it) it is called first; it may throw to
// unwind back to its caller instead.
[[noreturn]] void endProcess(int status);

extern void (*onProcessEnd)(int status);

// Exit statuses.
constexpr int exitAudioDevice = 1;   // the audio device cannot be opened
constexpr int exitVideoInit = 4;     // SDL video cannot start
constexpr int exitNoDisplay = 5;     // no full-screen OpenGL mode a player could see
constexpr int exitDisplayLost = 6;   // the X connection was lost while the game ran
constexpr int exitNoTileset = 44;    // "dat/tileset" cannot be opened or holds too few tiles
