// Sums and products of stored ints that stop at the int's limits instead of wrapping round.
#pragma once
#include <cstdint>
#include <limits>

// The balance and the completed-levels counts come back from the store as they were written,
// and an old or edited store may hold them at either limit; a wrapped sum would turn the
// richest player broke, or lock every level of a quarry that has them all.
namespace progress {

// `value` clamped to the range of int.
constexpr int ClampToInt(std::int64_t value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// a + b, or the nearer limit of int when the exact sum lies beyond it.
constexpr int SaturatingAdd(int a, int b) { return ClampToInt(std::int64_t{a} + b); }

// a × b, or the nearer limit of int when the exact product lies beyond it.
constexpr int SaturatingMul(int a, int b) { return ClampToInt(std::int64_t{a} * b); }

}  // namespace progress
