// DeleteGamesAtEnd.cpp -- deletes the games left in gameList when a test program ends.
// SPDX-License-Identifier: MIT
// The games live in gameList until the process ends, as in the game; at the
// end of the tests they are deleted, so that the leak check at exit sees only
// what was really lost.
#include <gtest/gtest.h>

#include "core/CoreState.h"

namespace {

class DeleteGamesAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { resetCoreState(); }
};

const auto* const deleteGamesAtEnd = ::testing::AddGlobalTestEnvironment(new DeleteGamesAtEnd);

}  // namespace
