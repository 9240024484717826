/*
 * Passes once the test program compiles with core/Game.h and starts.
 */
#include <gtest/gtest.h>
#include "core/Game.h"
TEST(Smoke, Builds) { SUCCEED(); }
