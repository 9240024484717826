// HeadlessPlatform.h -- control of the headless seam, for the tests and the tools.
// SPDX-License-Identifier: MIT
//
// The headless seam runs the real game without a window: the clock is
// simulated and moves only when the game naps, keys come from a script of
// timed events, the screen is a record of what the game presented (the display
// it set up and the quads of the last finished frame), and the audio callback
// is called on the main thread at the rate the device would call it. Turning
// that record into pictures, files and hashes is the capture library's work
// (tools/capture).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Rect.h"
#include "platform/Options.h"

namespace headless {

struct Config {
  int displayWidth = 1024;
  int displayHeight = 768;
  unsigned seed = 1;          // what platformRandomSeed returns
  bool videoFails = false;    // platformInitVideo fails
  bool noVisibleMode = false; // platformSetVideoMode finds no visible mode
  bool audioFails = false;    // platformOpenAudio fails
  Aspect aspect = Aspect::Stretch;  // as the real seam's --aspect
  bool noThreads = false;     // platformCanStartThreads says no, as in the page
};

// The simulated device's rate, in frames per second.
constexpr int audioRate = 22050;

// Forgets all events, frames, audio and textures; the clock restarts at 0.
void reset(const Config& config = Config());

// Key and quit events, delivered once the clock reaches atMs (in time order).
// Keys pass through the pad translator (platform/PadKeys.h) as the real
// seam's do: an arrow already held by the pad gets no second key-down.
void pushKey(uint32_t atMs, bool down, int key);
void pushQuit(uint32_t atMs);
// The first gamepad, at atMs: the d-pad now shows bits (padHat* ORed), axis
// reads value (-32768 .. 32767), button went down or up. They reach the game
// as the key events the pad translator makes of them.
void pushHat(uint32_t atMs, int bits);
void pushAxis(uint32_t atMs, int axis, int value);
void pushButton(uint32_t atMs, int button, bool down);
// Scripted events not yet taken by platformPollEvent (each pad or key event
// counts once, whatever it turns into).
size_t pendingEvents();

// The simulated clock; platformDelay advances it.
uint32_t now();
void advance(uint32_t ms);

// The display size of the simulated screen (the framebuffer).
int displayWidth();
int displayHeight();

// What platformSetupDisplay was given: the display's size, the shared quad
// arrays (six vertices each, two floats a vertex), null until the display is
// set up, and the part of the display the projection and scale cover (all of
// it unless the aspect is kept), as the real seam's viewport.
struct DisplaySetup {
  int width = 0;
  int height = 0;
  const float* quadVertices = nullptr;
  const float* quadTexCoords = nullptr;
  DrawArea area;
};
const DisplaySetup& displaySetup();
bool displaySetUp();

// One platformPresentGame call: the texture's RGB image (valid until the game
// draws again), its side and the viewport in virtual-screen units.
struct PresentedQuad {
  const uint8_t* rgb;
  int size;
  Rect viewport;
};

// Frames. swapCount counts platformSwapBuffers calls; finishedFrame holds the
// quads of the last swapped frame, in drawing order.
int swapCount();
const std::vector<PresentedQuad>& finishedFrame();
void setSwapHook(std::function<void()> hook);  // called after every swap

// Audio: every 2048 frames of simulated time the mixer fills one buffer; with
// capture on, the buffers are kept as the run's sound track.
void setAudioCapture(bool on);
const std::vector<int16_t>& audioTrack();  // interleaved stereo
int audioBuffersMixed();

// What start-up asked of the audio device.
bool audioOpen();
bool audioPaused();

}  // namespace headless
