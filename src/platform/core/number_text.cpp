// Floating-point text: the standard library's shortest round-trip conversions where it has them,
// else the same results built on printf's and strtod's correctly rounded ones.
#include "platform/core/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <version>

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define DINO_STD_FLOAT_CHARS 1
#else
#define DINO_STD_FLOAT_CHARS 0
#endif

namespace rt {
namespace number_text {
namespace {

template <class T>
T ReadBack(const char* text) {
  if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
  else return std::strtod(text, nullptr);
}

// The same bits (so -0 and 0 differ).
template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison): bits on purpose
}

// A decimal form of a finite, non-zero |v|: `digits` (no leading or trailing zero) times
// 10^(exponent - digits + 1), i.e. d.ddd x 10^exponent.
struct Decimal {
  char digits[24] = {};
  int count = 0;
  int exponent = 0;
};

// Writes m (an n-digit integer) with exponent e as "d.ddde<e>" and reads it back as T.
template <class T>
bool RoundTrips(std::uint64_t m, int n, int e, T v) {
  char text[48];
  char ds[24];
  for (int i = n - 1; i >= 0; --i, m /= 10) ds[i] = static_cast<char>('0' + m % 10);
  int k = 0;
  text[k++] = ds[0];
  text[k++] = '.';
  for (int i = 1; i < n; ++i) text[k++] = ds[i];
  std::snprintf(text + k, sizeof text - static_cast<std::size_t>(k), "e%d", e);
  return SameBits(ReadBack<T>(text), v);
}

// The shortest digits that read back to v; among those of that length the nearest to v
// (printf rounds correctly, and where its nearest misses the rounding interval, which is
// uneven just above a power of two, the neighbour on the other side is tried).
template <class T>
Decimal Shortest(T v) {
  constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
  const T a = std::fabs(v);
  Decimal d;
  for (int n = 1; n <= kMaxDigits; ++n) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", n - 1, static_cast<double>(a));
    std::uint64_t m = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
      if (*p >= '0' && *p <= '9') m = m * 10 + static_cast<std::uint64_t>(*p - '0');
    const int e = std::atoi(p + 1);
    std::uint64_t pow = 1;
    for (int i = 1; i < n; ++i) pow *= 10;
    std::uint64_t found = 0;
    if (SameBits(ReadBack<T>(text), a)) found = m;
    else if (m + 1 < pow * 10 && RoundTrips<T>(m + 1, n, e, a)) found = m + 1;
    else if (m - 1 >= pow && RoundTrips<T>(m - 1, n, e, a)) found = m - 1;
    if (found == 0 && n < kMaxDigits) continue;
    if (found == 0) found = m;  // max_digits10 digits always read back; not reached
    for (int i = n - 1; i >= 0; --i, found /= 10) d.digits[i] = static_cast<char>('0' + found % 10);
    d.count = n;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
    d.exponent = e;
    return d;
  }
  return d;
}

// "d.ddde+XX", as printf's %e writes it (two exponent digits at least).
std::string Scientific(const Decimal& d) {
  std::string s(1, d.digits[0]);
  if (d.count > 1) {
    s += '.';
    s.append(d.digits + 1, static_cast<std::size_t>(d.count - 1));
  }
  char e[16];
  std::snprintf(e, sizeof e, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return s + e;
}

std::string Fixed(const Decimal& d) {
  const std::string_view digits(d.digits, static_cast<std::size_t>(d.count));
  if (d.exponent < 0) return "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + std::string(digits);
  const auto whole = static_cast<std::size_t>(d.exponent) + 1;
  if (digits.size() <= whole) return std::string(digits) + std::string(whole - digits.size(), '0');
  return std::string(digits.substr(0, whole)) + "." + std::string(digits.substr(whole));
}

template <class T>
std::to_chars_result Write(char* first, char* last, T v) {
  std::string text;
  if (std::signbit(v)) text = "-";
  if (std::isnan(v)) text += "nan";
  else if (std::isinf(v)) text += "inf";
  else if (v == 0) text += "0";
  else {
    const Decimal d = Shortest(v);
    std::string fixed = Fixed(d), sci = Scientific(d);
    if (fixed.size() > sci.size()) text += sci;  // the shorter; fixed on a tie
    else if (d.exponent + 1 >= d.count) {
      // A whole number is written with all its digits exactly, as printf's %.0f does.
      char whole[400];
      std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(v)));
      text += whole;
    } else {
      text += fixed;
    }
  }
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  std::memcpy(first, text.data(), text.size());  // NOLINT(bugprone-not-null-terminated-result): as to_chars
  return {first + text.size(), std::errc()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool StartsWithWord(const char* p, const char* last, const char* word) {
  for (; *word; ++word, ++p)
    if (p == last || Lower(*p) != *word) return false;
  return true;
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& out) {
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  if (StartsWithWord(p, last, "inf")) {
    p += StartsWithWord(p, last, "infinity") ? 8 : 3;
    out = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    return {p, std::errc()};
  }
  if (StartsWithWord(p, last, "nan")) {
    p += 3;
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (IsDigit(*q) || (Lower(*q) >= 'a' && Lower(*q) <= 'z') || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    const T nan = std::numeric_limits<T>::quiet_NaN();
    out = negative ? -nan : nan;
    return {p, std::errc()};
  }
  bool digits = false, nonZero = false;
  for (; p != last && IsDigit(*p); ++p) digits = true, nonZero |= *p != '0';
  if (p != last && *p == '.')
    for (++p; p != last && IsDigit(*p); ++p) digits = true, nonZero |= *p != '0';
  if (!digits) return {first, std::errc::invalid_argument};
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (q != last && IsDigit(*q)) {
      while (q != last && IsDigit(*q)) ++q;
      p = q;
    }
  }
  const std::string text(first, p);
  errno = 0;
  const T v = ReadBack<T>(text.c_str());
  if (std::isinf(v) || (v == 0 && nonZero)) return {p, std::errc::result_out_of_range};
  out = v;
  return {p, std::errc()};
}

}  // namespace

std::to_chars_result PortableToChars(char* first, char* last, double v) { return Write(first, last, v); }
std::to_chars_result PortableToChars(char* first, char* last, float v) { return Write(first, last, v); }
std::from_chars_result PortableFromChars(const char* first, const char* last, double& out) {
  return Read(first, last, out);
}
std::from_chars_result PortableFromChars(const char* first, const char* last, float& out) {
  return Read(first, last, out);
}
bool UsesStandardLibrary() { return DINO_STD_FLOAT_CHARS != 0; }

}  // namespace number_text

#if DINO_STD_FLOAT_CHARS
std::to_chars_result ToChars(char* first, char* last, double v) { return std::to_chars(first, last, v); }
std::to_chars_result ToChars(char* first, char* last, float v) { return std::to_chars(first, last, v); }
std::from_chars_result FromChars(const char* first, const char* last, double& out) {
  return std::from_chars(first, last, out);
}
std::from_chars_result FromChars(const char* first, const char* last, float& out) {
  return std::from_chars(first, last, out);
}
#else
std::to_chars_result ToChars(char* first, char* last, double v) { return number_text::PortableToChars(first, last, v); }
std::to_chars_result ToChars(char* first, char* last, float v) { return number_text::PortableToChars(first, last, v); }
std::from_chars_result FromChars(const char* first, const char* last, double& out) {
  return number_text::PortableFromChars(first, last, out);
}
std::from_chars_result FromChars(const char* first, const char* last, float& out) {
  return number_text::PortableFromChars(first, last, out);
}
#endif

std::string ShortestText(double v) {
  char buf[32];
  return std::string(buf, ToChars(buf, buf + sizeof buf, v).ptr);
}
std::string ShortestText(float v) {
  char buf[32];
  return std::string(buf, ToChars(buf, buf + sizeof buf, v).ptr);
}

}  // namespace rt
