// WebPlatform.h -- what the browser's seam offers beyond the common one.
#pragma once

// From now on platformTicks is a clock that only the main loop's naps move on,
// as in the headless seam: a replayed key script then meets the same ticks at
// the same keys on every run, whatever the browser's frame rate. For the page
// test; a player's page keeps the real clock.
void webUseSteadyClock();
