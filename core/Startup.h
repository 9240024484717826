// Startup.h -- the program's outer frame: start-up, the loop, shutdown.
#pragma once

// The fixed quad of every game: the unit square as two triangles, and texture
// coordinates transposed so texture rows run along the screen's x.
extern float quadVertices[12];
extern float quadTexCoords[12];

// Start-up in order: seed, video, display, audio, tileset, the first game.
// Ends the process with its exit status on a start-up failure.
void init();
void setVideoMode();
void setupDisplay();
void shutdown();

// init, mainLoop, shutdown; returns the exit status (0).
int quorvelMain();
