// Layout.cpp -- the layout table and the viewport glide.
// SPDX-License-Identifier: MIT
#include "core/Layout.h"

#include <cstddef>

#include "core/CoreState.h"
#include "core/Game.h"

// Places the running games on a 1024 by 768 display: retargetAll copies each game's slot from this
// table, and glide moves its viewport there by degrees. Row n - 1 serves n games, and column i
// belongs to the game at position i in gameList; slots past n stay zero.
const Rect LayoutTable[9][9] = {
    {{0, 0, 1024, 768}},
    {{0, 0, 600, 440}, {424, 328, 1024, 768}},
    {{186, 0, 706, 388}, {504, 318, 1024, 706}, {0, 380, 520, 768}},
    {{0, 0, 480, 360}, {510, 378, 1024, 768}, {0, 358, 514, 748}, {500, 0, 1014, 382}},
    {{0, 0, 374, 290}, {650, 478, 1024, 768}, {0, 478, 374, 768}, {650, 0, 1024, 290},
     {252, 209, 767, 564}},
    {{0, 0, 320, 240}, {704, 528, 1024, 768}, {280, 528, 600, 768}, {424, 0, 744, 240},
     {0, 254, 480, 554}, {564, 214, 1024, 514}},
    {{320, 528, 704, 768}, {0, 0, 320, 320}, {320, 0, 704, 240}, {704, 0, 1024, 320},
     {0, 448, 320, 768}, {704, 448, 1024, 768}, {300, 230, 724, 538}},
    {{0, 254, 344, 514}, {680, 254, 1024, 514}, {680, 508, 1024, 768}, {340, 110, 684, 370},
     {0, 0, 344, 260}, {680, 0, 1024, 260}, {0, 508, 344, 768}, {340, 398, 684, 658}},
    {{0, 254, 344, 514}, {340, 508, 684, 768}, {0, 508, 344, 768}, {680, 0, 1024, 260},
     {0, 0, 344, 260}, {680, 508, 1024, 768}, {340, 0, 684, 260}, {680, 254, 1024, 514},
     {340, 254, 684, 514}},
};

namespace {

int32_t glideCoordinate(int32_t v, int32_t t) {
  // Covers 7% of the gap per call, then truncates: from 100 toward 0 gives 93, but from 0 toward
  // 10 the 0.7 is cut off and the value stays 0.
  return static_cast<int32_t>(v + (t - v) * static_cast<double>(0.07f));
}

}  // namespace

void retargetAll() {
  const size_t n = gameList.size();
  // An empty list would make n - 1 wrap around.
  if (n == 0 || n > static_cast<size_t>(maxGames)) return;
  for (size_t i = 0; i < n; ++i) gameList[i]->targetViewport = LayoutTable[n - 1][i];
}

void glide(Game& game) {
  Rect& v = game.viewport;
  const Rect& t = game.targetViewport;
  v.x0 = glideCoordinate(v.x0, t.x0);
  v.y0 = glideCoordinate(v.y0, t.y0);
  v.x1 = glideCoordinate(v.x1, t.x1);
  v.y1 = glideCoordinate(v.y1, t.y1);
}
