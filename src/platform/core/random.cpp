// Random: a 64-bit permuted congruential generator with our own range mapping, so a seed
// gives the same sequence on every platform and standard library.
#include "platform/core/random.h"

namespace rt {
namespace {
struct Pcg {
  std::uint64_t state = 0x853c49e6748fea9bULL;
  std::uint32_t Next() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + 1442695040888963407ULL;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};
Pcg& Gen() {
  static Pcg g;
  return g;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
  Gen().state = 0;
  Gen().Next();
  Gen().state += seed;
  Gen().Next();
}

std::uint64_t Random::State() { return Gen().state; }
void Random::SetState(std::uint64_t state) { Gen().state = state; }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the mapping uniform enough for game use and identical everywhere.
  std::uint64_t r = (static_cast<std::uint64_t>(Gen().Next()) * span) >> 32;
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

float Random::value() { return static_cast<float>(Gen().Next() / 4294967295.0); }

float Random::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace rt
