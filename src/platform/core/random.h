// The seedable random source of the game: integers with the upper bound excluded, floats in a range.
#pragma once
#include <cstdint>

namespace rt {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  // The generator's whole state: a recorded hunt sets it back to draw the same numbers again.
  static std::uint64_t State();
  static void SetState(std::uint64_t state);
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // A float in [0, 1].
  static float value();
};

}  // namespace rt
