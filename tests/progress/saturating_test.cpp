// Stored-int arithmetic that stops at the int's limits.
#include <gtest/gtest.h>

#include <climits>

#include "progress/saturating.h"

namespace {

struct Case {
  int a, b;
  int sum;      // SaturatingAdd(a, b)
  int product;  // SaturatingMul(a, b)
};

TEST(Saturating, ExactWithinRangeClampedAtEitherLimit) {
  // Rows sit on both sides of each limit. INT_MAX / 10 + 1 is 214748365, and ten times that is
  // 2147483650, three past INT_MAX, so the product clamps while the sum stays exact. INT_MIN times
  // -1 is one past INT_MAX and clamps too.
  const Case cases[] = {
      {600, 400, 1000, 240000},
      {INT_MAX - 1, 1, INT_MAX, INT_MAX - 1},
      {INT_MAX, 1, INT_MAX, INT_MAX},
      {INT_MAX, 400, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX},
      {INT_MIN + 1, -1, INT_MIN, INT_MAX},
      {INT_MIN, INT_MIN, INT_MIN, INT_MAX},
      {INT_MAX, INT_MIN, -1, INT_MIN},
      {-5, 10, 5, -50},
      {INT_MAX / 10 + 1, 10, INT_MAX / 10 + 11, INT_MAX},
      {INT_MIN / 50 - 1, 50, INT_MIN / 50 + 49, INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
    EXPECT_EQ(progress::SaturatingAdd(c.a, c.b), c.sum);
    // Swapped operands must give the same result, so each row also covers its mirror image.
    EXPECT_EQ(progress::SaturatingAdd(c.b, c.a), c.sum);
    EXPECT_EQ(progress::SaturatingMul(c.a, c.b), c.product);
    EXPECT_EQ(progress::SaturatingMul(c.b, c.a), c.product);
  }
}

}  // namespace
