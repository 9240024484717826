// HeadlessPlatform.cpp -- the platform seam without a window, a device or a
// wall clock: simulated time, scripted keys, a software compositor.
#include "platform/HeadlessPlatform.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/DataFolder.h"
#include "platform/Platform.h"

namespace {

struct TimedEvent {
  uint32_t atMs;
  PlatformEvent event;
};

struct Draw {
  const uint8_t* rgb;
  int size;
  Rect viewport;
};

constexpr int audioRate = 22050;
constexpr int audioBufferFrames = 2048;

struct State {
  headless::Config config;
  uint32_t clock = 0;
  std::vector<TimedEvent> events;  // sorted by time
  size_t nextEvent = 0;
  unsigned nextTexture = 1;
  std::vector<Draw> building;  // quads of the frame being drawn
  std::vector<Draw> finished;  // quads of the last swapped frame
  int swaps = 0;
  std::function<void()> swapHook;
  bool displaySetUp = false;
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
void insertEvent(uint32_t atMs, const PlatformEvent& e) {
  State& s = state();
  auto at = std::upper_bound(s.events.begin() + static_cast<long>(s.nextEvent), s.events.end(), atMs,
                             [](uint32_t t, const TimedEvent& te) { return t < te.atMs; });
  s.events.insert(at, TimedEvent{atMs, e});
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

size_t pendingEvents() { return state().events.size() - state().nextEvent; }

uint32_t now() { return state().clock; }

void advance(uint32_t ms) {
  state().clock += ms;
  pumpAudio();
}

int swapCount() { return state().swaps; }
int frameDraws() { return static_cast<int>(state().finished.size()); }
int displayWidth() { return state().config.displayWidth; }
int displayHeight() { return state().config.displayHeight; }
void setSwapHook(std::function<void()> hook) { state().swapHook = std::move(hook); }

uint64_t fnv1a(uint64_t h, const void* data, size_t n) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ULL;
  return h;
}

uint64_t foldWords(uint64_t h, const void* data, size_t n) {
  // Four FNV-1a streams over 8-byte words, so that their multiplications
  // overlap; the streams and any bytes left over are folded into h at the end.
  constexpr uint64_t prime = 1099511628211ULL;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  uint64_t lanes[4] = {h, h ^ 1, h ^ 2, h ^ 3};
  size_t i = 0;
  for (; i + 32 <= n; i += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      std::memcpy(&word, p + i + 8 * k, sizeof word);
      lanes[k] = (lanes[k] ^ word) * prime;
    }
  for (uint64_t lane : lanes) h = (h ^ lane) * prime;
  return fnv1a(h, p + i, n - i);
}

uint64_t foldFrame(uint64_t h) {
  for (const Draw& d : state().finished) {
    h = fnv1a(h, &d.viewport, sizeof d.viewport);
    h = foldWords(h, d.rgb, static_cast<size_t>(d.size) * d.size * 3);
  }
  return h;
}

std::vector<uint8_t> composeFrame() {
  const State& s = state();
  const int W = s.config.displayWidth;
  const int H = s.config.displayHeight;
  std::vector<uint8_t> screen(static_cast<size_t>(W) * H * 3, 0);
  // The modelview scale from the virtual screen, as single-precision floats.
  const float sx = static_cast<float>(W) * 0.0009765625f;
  const float sy = static_cast<float>(H) / 768.0f;
  for (const Draw& d : s.finished) {
    const float w = static_cast<float>(d.viewport.x1 - d.viewport.x0);
    const float h = static_cast<float>(d.viewport.y1 - d.viewport.y0);
    const float X0 = sx * static_cast<float>(d.viewport.x0);
    const float Y0 = sy * static_cast<float>(d.viewport.y0);
    const float X1 = sx * w + X0;
    const float Y1 = sy * h + Y0;
    if (!(X1 > X0) || !(Y1 > Y0)) continue;  // zero area: nothing drawn
    // A pixel is covered when its centre lies in [X0, X1) x [Y0, Y1).
    const int px0 = std::max(0, static_cast<int>(std::ceil(X0 - 0.5f)));
    const int px1 = std::min(W, static_cast<int>(std::ceil(X1 - 0.5f)));
    const int py0 = std::max(0, static_cast<int>(std::ceil(Y0 - 0.5f)));
    const int py1 = std::min(H, static_cast<int>(std::ceil(Y1 - 0.5f)));
    const int size = d.size;
    for (int py = py0; py < py1; ++py) {
      // Texture coordinates are transposed: s = 0.75 * (unit y), t = unit x.
      const float uy = (static_cast<float>(py) + 0.5f - Y0) / (Y1 - Y0);
      int fy = static_cast<int>(std::floor(0.75f * uy * static_cast<float>(size)));
      fy = ((fy % size) + size) % size;
      uint8_t* row = screen.data() + static_cast<size_t>(H - 1 - py) * W * 3;
      for (int px = px0; px < px1; ++px) {
        const float ux = (static_cast<float>(px) + 0.5f - X0) / (X1 - X0);
        int fx = static_cast<int>(std::floor(ux * static_cast<float>(size)));
        fx = ((fx % size) + size) % size;
        const uint8_t* texel = d.rgb + 3 * (static_cast<size_t>(fx) * size + fy);
        uint8_t* out = row + 3 * px;
        for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::min(255, out[c] + texel[c]));
      }
    }
  }
  return screen;
}

bool writePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height) {
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

void setAudioCapture(bool on) { state().capture = on; }
const std::vector<int16_t>& audioTrack() { return state().track; }
int audioBuffersMixed() { return state().audioBuffers; }

bool writeWav(const std::string& path, const std::vector<int16_t>& stereo) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(stereo.size() * 2);
  auto put32 = [&](uint32_t v) { uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; std::fwrite(b, 1, 4, f); };
  auto put16 = [&](uint16_t v) { uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)}; std::fwrite(b, 1, 2, f); };
  std::fwrite("RIFF", 1, 4, f);
  put32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(16);
  put16(1);
  put16(2);
  put32(audioRate);
  put32(audioRate * 4);
  put16(4);
  put16(16);
  std::fwrite("data", 1, 4, f);
  put32(dataBytes);
  for (int16_t v : stereo) put16(static_cast<uint16_t>(v));
  return std::fclose(f) == 0;
}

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

void platformSetupDisplay(int, int, const float*, const float*) { state().displaySetUp = true; }

unsigned platformCreateTexture(const uint8_t*) { return state().nextTexture++; }

void platformClearScreen() { state().building.clear(); }

void platformPresentGame(unsigned, const uint8_t* rgb, int size, const Rect& viewport) {
  state().building.push_back(Draw{rgb, size, viewport});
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
  if (s.nextEvent >= s.events.size() || s.events[s.nextEvent].atMs > s.clock) return false;
  event = s.events[s.nextEvent++].event;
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
  state().audioPaused = pause != 0;
  if (!state().audioPaused) pumpAudio();
}

void platformCloseAudio() {
  state().audioOpen = false;
  state().audioCallback = nullptr;
}

void platformQuit() {}
