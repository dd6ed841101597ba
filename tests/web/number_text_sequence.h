// A fixed sequence of doubles and floats written by rt::ToChars, hashed: the desktop (standard
// library) and the browser build (portable form) must give the same hash.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "platform/core/number_text.h"

namespace number_text_sequence {

struct Result {
  int count = 0;
  int mismatches = 0;                            // texts that read back to other bits
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a of every text, each ended by '\n'
};

// The hash std::to_chars gives the sequence (the desktop's unit test checks it is so).
inline constexpr std::uint64_t kHash = 0xd6dc021f5825bc90ull;

template <class T, class Bits>
void Add(Result& r, Bits bits) {
  T v;
  std::memcpy(&v, &bits, sizeof v);
  if (v != v) return;  // NaN: its payload's text is not specified
  char buf[64];
  auto w = rt::ToChars(buf, buf + sizeof buf, v);
  for (const char* p = buf; p != w.ptr; ++p) r.hash = (r.hash ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
  r.hash = (r.hash ^ '\n') * 1099511628211ull;
  T back = 0;
  auto q = rt::FromChars(buf, w.ptr, back);
  // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): bits on purpose, so -0 differs from 0
  if (q.ec != std::errc() || q.ptr != w.ptr || std::memcmp(&back, &v, sizeof v) != 0) ++r.mismatches;
  ++r.count;
}

inline Result Run() {
  Result r;
  std::mt19937_64 rng(20270103);
  for (int i = 0; i < 100000; ++i) Add<double>(r, static_cast<std::uint64_t>(rng()));
  for (int i = 0; i < 100000; ++i) Add<float>(r, static_cast<std::uint32_t>(rng()));
  // Whole numbers, powers of ten and their neighbours, where the fixed and scientific forms meet.
  double p = 1;
  for (int e = 0; e < 30; ++e, p *= 10) {
    Add<double>(r, std::bit_cast<std::uint64_t>(p));
    Add<double>(r, std::bit_cast<std::uint64_t>(p + 1));
    Add<float>(r, std::bit_cast<std::uint32_t>(static_cast<float>(p)));
  }
  return r;
}

}  // namespace number_text_sequence
