// WebNoScript.cpp -- the player's page plays no key script: the hooks of the
// SPDX-License-Identifier: MIT
// test page's script player (WebScriptPlayer.cpp) do nothing here.
#include "platform/web/WebScriptPlayer.h"

void scriptStart() {}
bool scriptOnSteadyClock() { return false; }
void scriptBeforePass(const LoopClock&) {}
bool scriptAfterPass(double) { return false; }
