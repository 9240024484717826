// WebScriptPlayer.cpp -- the page's key script, its checks, the colour check of
// SPDX-License-Identifier: MIT
// its shots, and the nine-game benchmark.
#include "platform/web/WebScriptPlayer.h"

#include <GL/gl.h>
#include <emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "audio/Audio.h"
#include "audio/SampleBank.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Game.h"
#include "core/GameFactory.h"
#include "core/GameTable.h"
#include "core/Keys.h"
#include "platform/Seam.h"
#include "platform/web/WebPlatform.h"
#include "tools/rundriver/KeyScript.h"
#include "tools/rundriver/ScriptChecks.h"

namespace {

KeyScript script;
bool playing = false;
bool steadyClock = false;
bool originSet = false;
size_t nextStep = 0;
uint32_t origin = 0;
std::vector<std::string> pendingShots;  // checked on the next drawn frame
int32_t ticksBeforePass = 0;
bool firstFrameSeen = false;
bool benchmarking = false;
bool soundsReported = false;

// Once every sound is in the bank: their count, and the names of those that
// came out silent (no frames), for the test of damaged sound files.
void reportSounds() {
  if (soundsReported || loaderCount < sampleCount) return;
  soundsReported = true;
  for (int id = 0; id < sampleCount; ++id)
    if (SampleBank[id].empty()) EM_ASM({ quorvelScriptReport.silent.push(UTF8ToString($0)); }, sampleNames[id]);
  EM_ASM({ quorvelScriptReport.soundsLoaded = $0; }, loaderCount);
}

void report(const std::string& what) {
  EM_ASM({ quorvelScriptReport.failures.push(UTF8ToString($0)); }, what.c_str());
}

// The browser's keyCode of a key the script names by its SDL 1.2 code.
int domKeyCode(int key) {
  if (key >= 'a' && key <= 'z') return key - 'a' + 65;
  switch (key) {
    case keyArrowUp: return 38;
    case keyArrowDown: return 40;
    case keyArrowRight: return 39;
    case keyArrowLeft: return 37;
    case 304: return 16;  // shift
    case 306: return 17;  // ctrl
    case 301: return 20;  // caps lock
    default: return key;  // Space, Escape and the digits are the same
  }
}

void sendKey(bool down, int key) {
  EM_ASM(
      {
        // A page test may take some keys over, to play them on a gamepad.
        if (globalThis.quorvelKeysToPad && quorvelKeysToPad($0 != 0, $1)) return;
        var event = new KeyboardEvent($0 ? 'keydown' : 'keyup', {bubbles: true, cancelable: true});
        Object.defineProperty(event, 'keyCode', {value: $1});
        Object.defineProperty(event, 'which', {value: $1});
        document.dispatchEvent(event);
      },
      down, domKeyCode(key));
}

// Every colour the screen can show: the palette and the per-channel
// saturating sums of up to nine of its colours (one a game).
const std::unordered_set<uint32_t>& screenColours() {
  static const std::unordered_set<uint32_t> colours = [] {
    auto pack = [](int r, int g, int b) { return static_cast<uint32_t>(r << 16 | g << 8 | b); };
    std::unordered_set<uint32_t> all, layer;
    for (const auto& c : Palette) layer.insert(pack(c[0], c[1], c[2]));
    all = layer;
    for (int games = 2; games <= maxGames; ++games) {
      std::unordered_set<uint32_t> next;
      for (uint32_t s : layer)
        for (const auto& c : Palette) {
          auto add = [](uint32_t base, int v) { return static_cast<int>(base) + v > 255 ? 255 : static_cast<int>(base) + v; };
          next.insert(pack(add(s >> 16 & 255, c[0]), add(s >> 8 & 255, c[1]), add(s & 255, c[2])));
        }
      for (uint32_t s : next) all.insert(s);
      layer.swap(next);
    }
    return all;
  }();
  return colours;
}

// Reads back the frame just drawn and counts its pixels of other colours.
void checkShot(const std::string& name) {
  std::vector<uint8_t> rgba(static_cast<size_t>(screenWidth) * screenHeight * 4);
  glReadPixels(0, 0, screenWidth, screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  const auto& colours = screenColours();
  int64_t strangers = 0, lit = 0;
  for (size_t k = 0; k < rgba.size(); k += 4) {
    const uint32_t c = static_cast<uint32_t>(rgba[k] << 16 | rgba[k + 1] << 8 | rgba[k + 2]);
    if (!colours.count(c)) ++strangers;
    if (c != 0) ++lit;
  }
  EM_ASM({ quorvelScriptReport.shots.push({name: UTF8ToString($0), strangers: $1, lit: $2}); },
         name.c_str(), static_cast<double>(strangers), static_cast<double>(lit));
  if (strangers > 0)
    report(name + ": " + std::to_string(strangers) + " pixels of no palette colour or sum");
}

// All nine games at once, each starting where it first appears in a run,
// every one holding Right and Up.
void startBenchmark() {
  for (int kind = 0; kind < gameKindCount; ++kind)
    if (kind != gameList[0]->kind) GameFactory(kind, 400, 300, 600, 450);
  const GameProbe first = gameList[0]->probe();
  if (const ProbeNumber* intro = first.number("introTimer")) intro->set(0);  // past the title
  for (Game* g : gameList) {
    g->keyDown(keyArrowRight);
    g->keyDown(keyArrowUp);
  }
}

}  // namespace

void scriptStart() {
  // (Parentheses keep the object's commas from the macro.)
  EM_ASM({
    globalThis.quorvelScriptReport = ({failures: [], shots: [], checked: 0, done: false,
                                       firstFrameMs: null, ninePasses: 0, ninePassMs: 0,
                                       soundsLoaded: 0, silent: []});
  });
  benchmarking = EM_ASM_INT({ return typeof quorvelBench !== 'undefined' ? 1 : 0; }) != 0;
  if (benchmarking) startBenchmark();
  char* text = reinterpret_cast<char*>(EM_ASM_INT({
    if (typeof quorvelKeyScript === 'undefined') return 0;
    return allocateUTF8(quorvelKeyScript);
  }));
  if (!text) return;
  std::string error;
  playing = parseKeyScript(text, script, error);
  std::free(text);
  if (!playing) report("the key script does not parse: " + error);
  steadyClock = playing;
  if (steadyClock) webUseSteadyClock();
}

bool scriptOnSteadyClock() { return steadyClock; }

void scriptBeforePass(const LoopClock& clock) {
  ticksBeforePass = tickCount;
  reportSounds();
  if (!originSet) {
    originSet = true;
    origin = clock.lastTicks;  // script times count from the start of the loop
  }
  if (!playing) return;
  const uint32_t now = platformTicks() - origin;
  for (; nextStep < script.steps.size() && script.steps[nextStep].atMs <= now; ++nextStep) {
    const ScriptStep& s = script.steps[nextStep];
    switch (s.kind) {
      case ScriptStep::KeyDown:
      case ScriptStep::KeyUp:
        sendKey(s.kind == ScriptStep::KeyDown, s.key);
        break;
      case ScriptStep::Expect: {
        const int64_t got = scriptValue(s.name, -1);  // checks run only while the game runs
        EM_ASM({ quorvelScriptReport.checked += 1; });
        if (!scriptHolds(got, s.op, s.value))
          report("line " + std::to_string(s.line) + ": expected " + s.name + " " + s.op + " " +
                 std::to_string(s.value) + ", got " + std::to_string(got) + " at tick " +
                 std::to_string(tickCount));
        break;
      }
      case ScriptStep::Shot:
        pendingShots.push_back(s.name);
        break;
      case ScriptStep::Stall:
        webStallSteadyClock(static_cast<uint32_t>(s.value));
        break;
      case ScriptStep::Quit:
        break;  // a page has no window of its own to close
    }
  }
  if (nextStep == script.steps.size() && now >= script.endMs) {
    playing = false;
    EM_ASM({ quorvelScriptReport.done = true; });
  }
}

bool scriptAfterPass(double passMs) {
  if (tickCount == ticksBeforePass) return false;  // nothing was drawn
  if (!firstFrameSeen) {
    firstFrameSeen = true;
    EM_ASM({ quorvelScriptReport.firstFrameMs = performance.now(); });
  }
  for (const std::string& name : pendingShots) checkShot(name);
  pendingShots.clear();
  if (benchmarking && gameList.size() == static_cast<size_t>(maxGames)) {
    EM_ASM({ quorvelScriptReport.ninePasses += 1; quorvelScriptReport.ninePassMs += $0; }, passMs);
    // Hold the timeline among the shuffles, before the end takes the pictures away.
    if (timelineStep > 9) timelineStep = 6;
  }
  return true;
}
