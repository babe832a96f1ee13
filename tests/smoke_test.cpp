/*
 * Checks that the test binary links and that Round(2.5) gives 2.
 */
#include <gtest/gtest.h>
#include "platform/Round.h"
#include "platform/Types.h"
TEST(Smoke, Round) { EXPECT_EQ(vevav::Round(2.5), 2); }
