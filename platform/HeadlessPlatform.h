// HeadlessPlatform.h -- control of the headless seam, for the tests and the run driver.
//
// The headless seam runs the real game without a window: the clock is
// simulated and moves only when the game naps, keys come from a script of
// timed events, each frame can be composed in software into an RGB image of
// any display size exactly as the GL state would show it, and the audio
// callback is called on the main thread at the rate the device would call it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace headless {

struct Config {
  int displayWidth = 1024;
  int displayHeight = 768;
  unsigned seed = 1;          // what platformRandomSeed returns
  bool videoFails = false;    // platformInitVideo fails
  bool noVisibleMode = false; // platformSetVideoMode finds no visible mode
  bool audioFails = false;    // platformOpenAudio fails
};

// Forgets all events, frames, audio and textures; the clock restarts at 0.
void reset(const Config& config = Config());

// Key and quit events, delivered once the clock reaches atMs (in time order).
void pushKey(uint32_t atMs, bool down, int key);
void pushQuit(uint32_t atMs);
size_t pendingEvents();

// The simulated clock; platformDelay advances it.
uint32_t now();
void advance(uint32_t ms);

// Frames. swapCount counts platformSwapBuffers calls; frameDraws the quads of
// the last finished frame. composeFrame renders the last finished frame into
// an RGB image of the display size, top row first; it is valid until the game
// draws again.
int swapCount();
int frameDraws();
std::vector<uint8_t> composeFrame();
void setSwapHook(std::function<void()> hook);  // called after every swap
// FNV-1a: folds n bytes into the hash h (start from fnvOffset).
constexpr uint64_t fnvOffset = 1469598103934665603ULL;
uint64_t fnv1a(uint64_t h, const void* data, size_t n);
// FNV-1a a word at a time: n bytes folded into h through four streams of
// 8-byte words (not the same value as fnv1a).
uint64_t foldWords(uint64_t h, const void* data, size_t n);
// Folds the last finished frame (each quad's viewport and texture) into the
// hash h, much cheaper than composing it.
uint64_t foldFrame(uint64_t h);
bool writePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height);
int displayWidth();
int displayHeight();

// Audio: every 2048 frames of simulated time the mixer fills one buffer; with
// capture on, the buffers are kept as the run's sound track.
void setAudioCapture(bool on);
const std::vector<int16_t>& audioTrack();  // interleaved stereo
int audioBuffersMixed();
bool writeWav(const std::string& path, const std::vector<int16_t>& stereo);

// What start-up asked of the display.
bool displaySetUp();
bool audioOpen();
bool audioPaused();

}  // namespace headless
