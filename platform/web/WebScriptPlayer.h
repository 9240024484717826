// WebScriptPlayer.h -- plays a key script inside the page, for the browser
// SPDX-License-Identifier: MIT
// test and the page's benchmark; built into the test page only (the player's
// page links WebNoScript.cpp), and idle unless the page asks for it.
//
// A page that defines the global quorvelKeyScript (the text of a key script,
// see tools/rundriver/KeyScript.h) before start-up has its keys fed at the
// start of each main-loop pass as keyboard events on the document, so they
// take the same way as a player's keys, on a steady clock that makes every
// replay meet the same ticks (see webUseSteadyClock). Its checks are made at the same
// moment; each "shot" counts the canvas pixels of the next drawn frame that
// are no palette colour nor a saturating sum of them. The outcome goes to the
// global quorvelScriptReport, with the sounds that came out silent once all
// are loaded. A page that defines quorvelBench runs nine games
// from the start and reports the mean time of a pass there.
#pragma once

#include "core/MainLoop.h"

// After start-up, before the loop's clock starts: reads the page's wishes.
void scriptStart();
// True while a script plays: the game then runs on the steady clock
// (webUseSteadyClock), several passes an animation frame.
bool scriptOnSteadyClock();
// Around every main-loop pass; scriptAfterPass is true when the pass drew.
void scriptBeforePass(const LoopClock& clock);
bool scriptAfterPass(double passMs);
