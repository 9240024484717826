// HeadlessPlatform.cpp -- the platform seam without a window, a device or a
// SPDX-License-Identifier: MIT
// wall clock: simulated time, scripted keys, a record of the presented frames.
#include "platform/HeadlessPlatform.h"

#include <algorithm>

#include "platform/DataFolder.h"
#include "platform/PadKeys.h"
#include "platform/Seam.h"

namespace {

// What the scripted machine does at a time: a keyboard or window event, or
// the pad's d-pad, stick or a button moving (value: hat bits, axis reading,
// or 1 down and 0 up).
struct TimedEvent {
  enum Source { Keyboard, Hat, Axis, Button };
  uint32_t atMs;
  PlatformEvent event;  // Keyboard
  Source source = Keyboard;
  int index = 0;        // Axis, Button: which one
  int value = 0;
};

using headless::audioRate;
using headless::PresentedQuad;
constexpr int audioBufferFrames = 2048;

struct State {
  headless::Config config;
  uint32_t clock = 0;
  std::vector<TimedEvent> events;  // sorted by time
  size_t nextEvent = 0;
  PadKeys pad;                          // the keyboard's arrows and the pad, joined
  PadEvents translated;  // what the last scripted event became, not yet taken
  unsigned nextTexture = 1;
  std::vector<PresentedQuad> building;  // quads of the frame being drawn
  std::vector<PresentedQuad> finished;  // quads of the last swapped frame
  int swaps = 0;
  std::function<void()> swapHook;
  bool displaySetUp = false;
  headless::DisplaySetup display;
  PlatformAudioCallback audioCallback = nullptr;
  bool audioOpen = false;
  bool audioPaused = true;
  uint64_t audioFramesMixed = 0;
  int audioBuffers = 0;
  bool capture = false;
  std::vector<int16_t> track;
};

State& state() {
  static State s;
  return s;
}

// Keeps the queue in time order; events of the same time keep their order.
void insertEvent(const TimedEvent& e) {
  State& s = state();
  auto at = std::upper_bound(s.events.begin() + static_cast<long>(s.nextEvent), s.events.end(), e.atMs,
                             [](uint32_t t, const TimedEvent& te) { return t < te.atMs; });
  s.events.insert(at, e);
}

void insertEvent(uint32_t atMs, const PlatformEvent& e) {
  TimedEvent te;
  te.atMs = atMs;
  te.event = e;
  insertEvent(te);
}

void insertPadEvent(uint32_t atMs, TimedEvent::Source source, int index, int value) {
  TimedEvent te;
  te.atMs = atMs;
  te.source = source;
  te.index = index;
  te.value = value;
  insertEvent(te);
}

// What one scripted event becomes through the pad translator, as the real
// seam does with what SDL reports.
void translate(const TimedEvent& e, std::vector<PlatformEvent>& out) {
  PadKeys& pad = state().pad;
  switch (e.source) {
    case TimedEvent::Keyboard: padKeyboard(pad, e.event, out); break;
    case TimedEvent::Hat: padHat(pad, e.value, out); break;
    case TimedEvent::Axis: padAxis(pad, e.index, e.value, out); break;
    case TimedEvent::Button: padButton(pad, e.index, e.value != 0, out); break;
  }
}

void pumpAudio() {
  State& s = state();
  if (!s.audioOpen || s.audioPaused || !s.audioCallback) return;
  const uint64_t due = static_cast<uint64_t>(s.clock) * audioRate / 1000;
  uint8_t buffer[audioBufferFrames * 4];
  while (s.audioFramesMixed + audioBufferFrames <= due) {
    s.audioCallback(nullptr, buffer, sizeof buffer);
    s.audioFramesMixed += audioBufferFrames;
    ++s.audioBuffers;
    if (s.capture) {
      for (int i = 0; i < audioBufferFrames * 2; ++i)
        s.track.push_back(static_cast<int16_t>(buffer[2 * i] | (buffer[2 * i + 1] << 8)));
    }
  }
}

}  // namespace

namespace headless {

void reset(const Config& config) {
  State& s = state();
  s = State();
  s.config = config;
}

void pushKey(uint32_t atMs, bool down, int key) {
  PlatformEvent e;
  e.type = down ? PlatformEvent::KeyDown : PlatformEvent::KeyUp;
  e.key = key;
  insertEvent(atMs, e);
}

void pushQuit(uint32_t atMs) {
  PlatformEvent e;
  e.type = PlatformEvent::Quit;
  insertEvent(atMs, e);
}

void pushHat(uint32_t atMs, int bits) { insertPadEvent(atMs, TimedEvent::Hat, 0, bits); }

void pushAxis(uint32_t atMs, int axis, int value) { insertPadEvent(atMs, TimedEvent::Axis, axis, value); }

void pushButton(uint32_t atMs, int button, bool down) {
  insertPadEvent(atMs, TimedEvent::Button, button, down ? 1 : 0);
}

size_t pendingEvents() { return state().events.size() - state().nextEvent; }

uint32_t now() { return state().clock; }

void advance(uint32_t ms) {
  state().clock += ms;
  pumpAudio();
}

int swapCount() { return state().swaps; }
const std::vector<PresentedQuad>& finishedFrame() { return state().finished; }
int displayWidth() { return state().config.displayWidth; }
int displayHeight() { return state().config.displayHeight; }
const DisplaySetup& displaySetup() { return state().display; }
void setSwapHook(std::function<void()> hook) { state().swapHook = std::move(hook); }

void setAudioCapture(bool on) { state().capture = on; }
const std::vector<int16_t>& audioTrack() { return state().track; }
int audioBuffersMixed() { return state().audioBuffers; }

bool displaySetUp() { return state().displaySetUp; }
bool audioOpen() { return state().audioOpen; }
bool audioPaused() { return state().audioPaused; }

}  // namespace headless

// The seam itself.

std::string platformDataFolder() {
  const std::string exe = executableFolder();
  return firstFolder({exe.empty() ? "" : exe + "dat/"}, "dat/");
}

unsigned platformRandomSeed() { return state().config.seed; }

bool platformCanStartThreads() { return !state().config.noThreads; }

int platformInitVideo() { return state().config.videoFails ? -1 : 0; }

void platformRequestDoubleBuffer() {}

void platformDesktopSize(int& width, int& height) {
  width = state().config.displayWidth;
  height = state().config.displayHeight;
}

bool platformSetVideoMode(int& width, int& height) {
  if (state().config.noVisibleMode) return false;
  width = state().config.displayWidth;
  height = state().config.displayHeight;
  return true;
}

void platformSetupDisplay(int width, int height, const float* quadVertices,
                          const float* quadTexCoords) {
  State& s = state();
  s.displaySetUp = true;
  s.display = headless::DisplaySetup{width, height, quadVertices, quadTexCoords,
                                     drawArea(width, height, s.config.aspect)};
}

unsigned platformCreateTexture(const uint8_t*) { return state().nextTexture++; }

void platformClearScreen() { state().building.clear(); }

void platformPresentGame(unsigned, const uint8_t* rgb, int size, const Rect& viewport) {
  state().building.push_back(PresentedQuad{rgb, size, viewport});
}

void platformSwapBuffers() {
  State& s = state();
  s.finished.swap(s.building);
  s.building.clear();
  ++s.swaps;
  if (s.swapHook) s.swapHook();
}

bool platformPollEvent(PlatformEvent& event) {
  State& s = state();
  while (!s.translated.take(event)) {
    if (s.nextEvent >= s.events.size() || s.events[s.nextEvent].atMs > s.clock) return false;
    translate(s.events[s.nextEvent++], s.translated.events);
    // Once every queued event is taken the queue starts again, so that a long
    // run's queue does not grow with every key ever pressed.
    if (s.nextEvent == s.events.size()) {
      s.events.clear();
      s.nextEvent = 0;
    }
  }
  return true;
}

uint32_t platformTicks() { return state().clock; }

void platformDelay(uint32_t ms) { headless::advance(ms); }

bool platformOpenAudio(PlatformAudioCallback callback) {
  State& s = state();
  if (s.config.audioFails) return false;
  s.audioCallback = callback;
  s.audioOpen = true;
  s.audioFramesMixed = static_cast<uint64_t>(s.clock) * audioRate / 1000;
  return true;
}

void platformPauseAudio(int pause) {
  State& s = state();
  const bool wasPaused = s.audioPaused;
  s.audioPaused = pause != 0;
  if (s.audioPaused || !wasPaused) return;
  // A paused device asks for nothing: it starts again from now, as a real
  // one does, rather than catching up on the buffers of the pause.
  s.audioFramesMixed = std::max(s.audioFramesMixed, static_cast<uint64_t>(s.clock) * audioRate / 1000);
  pumpAudio();
}

void platformCloseAudio() {
  state().audioOpen = false;
  state().audioCallback = nullptr;
}

void platformQuit() {}
