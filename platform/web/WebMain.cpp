// WebMain.cpp -- the browser build's entry: the first sounds decoded, start-up,
// SPDX-License-Identifier: MIT
// then one main-loop pass per animation frame, and the end of the runtime with
// the exit status.
#include <SDL.h>
#include <emscripten.h>

#include <string>

#include "audio/Audio.h"
#include "audio/SampleBank.h"
#include "audio/SampleIds.h"
#include "core/DataPath.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/Startup.h"
#include "platform/web/WebPlatform.h"
#include "platform/web/WebScriptPlayer.h"

namespace {

LoopClock loopClock;
bool contextPrepared = false;
bool started = false;
bool laterSoundsAsked = false;

// Escape, the final key and the start-up failures: stop the loop, silence the
// sound and end the runtime with the status, which the page shows.
void endInBrowser(int status) {
  emscripten_cancel_main_loop();
  closeAudio();
  emscripten_force_exit(status);
}

std::string soundPath(int id) { return dataPath(std::string("samples/") + sampleNames[id] + ".ogg"); }

// Passes in one animation frame on the steady clock: enough to reach the next
// drawn frame (the naps are 1 ms, a tick 25 ms).
constexpr int steadyPassesPerFrame = 64;

void frame() {
  if (!started) {
    // While the browser decodes the first sounds: the WebGL context, which
    // start-up would otherwise wait for. In the first frame after main, so
    // that the sounds main asked for start decoding before it when the data
    // package is in already.
    if (!contextPrepared) {
      contextPrepared = true;
      webPrepareContext();
    }
    // Start-up takes the first sounds as it goes: it begins once the browser
    // has decoded them (or found that they do not decode) and the page has
    // expanded the tileset.
    if (!EM_ASM_INT({ return quorvelTileset.ready ? 1 : 0; })) return;
    for (int id = 0; id < startSampleCount; ++id)
      if (!webSoundReady(soundPath(id))) return;
    started = true;
    init();
    scriptStart();
    loopClock = startLoopClock();
    // One tick is owed from the start, so that this very pass plays it and
    // draws the title, rather than a pass one tick later.
    loopClock.pendingMs = tickMs;
  }
  // The other sounds are decoded once the first frame is on the screen, and
  // come into the bank one a frame as they are ready (the page has no loader
  // thread).
  if (!laterSoundsAsked && webFirstFrameShown()) {
    laterSoundsAsked = true;
    for (int id = startSampleCount; id < sampleCount; ++id) webRequestSound(soundPath(id));
  }
  if (laterSoundsAsked && loaderCount < sampleCount && webSoundReady(soundPath(loaderCount)))
    loadNextSample();
  const int passes = scriptOnSteadyClock() ? steadyPassesPerFrame : 1;
  for (int i = 0; i < passes; ++i) {
    scriptBeforePass(loopClock);
    const double start = emscripten_get_now();
    if (!mainLoopPass(loopClock)) endInBrowser(0);
    if (scriptAfterPass(emscripten_get_now() - start)) break;
  }
}

}  // namespace

int main() {
  onProcessEnd = endInBrowser;
  for (int id = 0; id < startSampleCount; ++id) webRequestSound(soundPath(id));
  // 0: at the browser's frame rate; true: main ends here, the runtime lives on.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
