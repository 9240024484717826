// Director.cpp -- the fixed timeline of the last part of a run.
// SPDX-License-Identifier: MIT
#include "core/Director.h"

#include <cstddef>
#include <cstdlib>

#include "audio/Audio.h"
#include "audio/SampleIds.h"
#include "core/CoreState.h"
#include "core/Game.h"
#include "core/GameFactory.h"
#include "core/GameRandom.h"

namespace {

constexpr int ticksPerStep = 96;  // 2.4 seconds
constexpr int endCompletePhase = 512;

void performStep(int step) {
  switch (step) {
    case 1: GameFactory(kindWeird, 0, 0, 0, 0); break;
    case 3: GameFactory(kindTetris, 1024, 768, 1024, 768); break;
    case 5: GameFactory(kindFace, 512, 384, 512, 384); break;
    case 6: raiseMusicLevel(15); shuffleViewports(); break;
    case 7: raiseMusicLevel(16); shuffleViewports(); break;
    case 8: raiseMusicLevel(17); shuffleViewports(); break;
    case 9: raiseMusicLevel(18); shuffleViewports(); break;
    case 10:
      endPhase = 1;
      gameCount = endBegunGameCount;  // silences the games and fades out eight music layers
      raiseMusicLevel(18);
      shuffleViewports();
      break;
    case 11: raiseMusicLevel(19); shuffleViewports(); break;
    default: break;  // steps 0, 2, 4 and from 12 on do nothing
  }
}

}  // namespace

void directorPass(int ticks) {
  if (endPhase > 0) {
    if (endPhase < endCompletePhase && endPhase + ticks >= endCompletePhase) {
      playSample(sampleStart, 0.4f, 0.0f);
      gameCount = 0;  // the music stops
    }
    endPhase += ticks;
  }
  stepTicks += ticks;
  if (stepTicks >= ticksPerStep) {
    stepTicks -= ticksPerStep;
    performStep(timelineStep);
    timelineStep += 1;
  }
}

Rect widen(const Rect& r, float f) {
  const double k = f;
  return Rect{static_cast<int32_t>(r.x0 * k), static_cast<int32_t>(r.y0 * k),
              static_cast<int32_t>(1024 - (1024 - r.x1) * k),
              static_cast<int32_t>(768 - (768 - r.y1) * k)};
}

void shuffleViewports() {
  // The cycle touches list positions 0 to 8; it only runs once nine games are present.
  if (gameList.size() < static_cast<size_t>(maxGames)) return;
  if (gameCount >= 1 && gameCount <= maxGames) playSample(sampleScramble, 0.2f, 0.0f);
  const float f = endPhase > 0 ? 0.01f : 0.925f;
  bool taken[maxGames] = {true};
  Rect carried = gameList[0]->targetViewport;
  for (int k = 0; k < 8; ++k) {
    int r;
    do r = gameRand() % 8 + 1;
    while (taken[r]);
    const Rect remembered = gameList[r]->targetViewport;
    gameList[r]->targetViewport = widen(carried, f);
    carried = remembered;
    taken[r] = true;
  }
  gameList[0]->targetViewport = carried;
}
