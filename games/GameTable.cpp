// GameTable.cpp -- every game the factory can make, one row a kind.
// SPDX-License-Identifier: MIT
#include "core/GameTable.h"

#include "games/BigGrid.h"
#include "games/Bouncer.h"
#include "games/Face.h"
#include "games/Platform.h"
#include "games/RayCast1.h"
#include "games/SmallGrid.h"
#include "games/SmallGrid2.h"
#include "games/Tetris.h"
#include "games/Weird.h"

namespace {

// Every instantiation has the same signature, so constructors of different classes fit one table
// column as plain function pointers. The object comes from new, and nothing here deletes it.
template <class G>
Game* make() {
  return new G();
}

}  // namespace

// Row order matters: row k must describe kind k, which the check below enforces at compile time.
constexpr GameEntry gameTable[gameKindCount] = {
    {kindBigGrid, "BigGrid", make<BigGrid>},
    {kindSmallGrid, "SmallGrid", make<SmallGrid>},
    {kindSmallGrid2, "SmallGrid2", make<SmallGrid2>},
    {kindRayCast1, "RayCast1", make<RayCast1>},
    {kindPlatform, "Platform", make<Platform>},
    {kindBouncer, "Bouncer", make<Bouncer>},
    {kindWeird, "Weird", make<Weird>},
    {kindTetris, "Tetris", make<Tetris>},
    {kindFace, "Face", make<Face>},
};

namespace {

// A kind added without a row leaves a zero-filled last row, whose null name fails here; two
// swapped rows fail on kind.
constexpr bool everyRowAtItsKind() {
  for (int k = 0; k < gameKindCount; ++k)
    if (gameTable[k].kind != k || gameTable[k].name == nullptr) return false;
  return true;
}
static_assert(everyRowAtItsKind(), "gameTable needs one row a kind, row k describing kind k");

}  // namespace
