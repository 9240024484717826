// WebMain.cpp -- the browser build's entry: start-up, then one main-loop pass
// SPDX-License-Identifier: MIT
// per animation frame, and the end of the runtime with the exit status.
#include <SDL.h>
#include <emscripten.h>

#include "audio/Audio.h"
#include "audio/SampleBank.h"
#include "core/MainLoop.h"
#include "core/ProcessEnd.h"
#include "core/Startup.h"
#include "platform/web/WebScriptPlayer.h"

namespace {

LoopClock loopClock;

// Escape, the final key and the start-up failures: stop the loop, silence the
// sound and end the runtime with the status, which the page shows.
void endInBrowser(int status) {
  emscripten_cancel_main_loop();
  closeAudio();
  emscripten_force_exit(status);
}

// Passes in one animation frame on the steady clock: enough to reach the next
// drawn frame (the naps are 1 ms, a tick 25 ms).
constexpr int steadyPassesPerFrame = 64;

void frame() {
  // No loader thread here: the sounds still missing come in one a frame.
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
  init();
  scriptStart();
  loopClock = startLoopClock();
  // 0: at the browser's frame rate; true: main ends here, the runtime lives on.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
