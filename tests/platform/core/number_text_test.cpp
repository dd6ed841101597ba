// The number-text helper: its portable form writes exactly what the standard library's
// to_chars writes and reads exactly as its from_chars reads, and both round-trip every value.
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "web/number_text_sequence.h"

namespace {

// Holds the portable number writer and reader to the standard library, which serves as the
// reference for double and float alike. Writing is checked by sending edge values and random bit
// patterns through both writers, comparing the texts, then reading the portable text back to the
// same bits. Reading is checked by giving well-formed, malformed and out-of-range texts to both
// readers and comparing where they stop, their error codes and the values left behind. Values are
// compared by their bits.
template <class T>
std::string StdText(T v) {
  char buf[64];
  return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}
template <class T>
std::string PortableText(T v) {
  char buf[64];
  auto r = rt::number_text::PortableToChars(buf, buf + sizeof buf, v);
  EXPECT_EQ(r.ec, std::errc());
  return std::string(buf, r.ptr);
}
// Bits must be as wide as T: the copy takes sizeof(T) bytes from b, so a narrower type would be
// read past its end.
template <class T, class Bits>
T FromBits(Bits b) {
  T v;
  std::memcpy(&v, &b, sizeof v);
  return v;
}
// Plain == would take -0 for 0 and would find a NaN unequal to itself.
template <class T>
bool SameBits(T a, T b) {
  return std::memcmp(&a, &b, sizeof a) == 0;  // NOLINT(bugprone-suspicious-memory-comparison): bits on purpose
}

// Values where shortest forms are hard to get right: powers of two (their rounding interval is
// uneven), the ends of the range, subnormals, the switch between fixed and scientific forms.
template <class T>
std::vector<T> EdgeValues() {
  using L = std::numeric_limits<T>;
  // The minus sign stands outside T(0) because an integer -0 is just 0; negating the converted
  // value is what gives a negative zero.
  std::vector<T> v = {0,
                      -T(0),
                      1,
                      -1,
                      T(0.1),
                      T(1) / 3,
                      T(100000),
                      T(1e5) + 1,
                      T(123456),
                      T(1e-4),
                      T(1e-5),
                      T(1e15),
                      T(1e16),
                      T(1e21),
                      T(1e22),
                      T(9.5),
                      L::max(),
                      L::lowest(),
                      L::min(),
                      L::denorm_min(),
                      -L::denorm_min(),
                      L::epsilon(),
                      L::infinity(),
                      -L::infinity(),
                      T(5e-5),
                      T(123.456),
                      T(4.35),
                      T(0.3)};
  // The first exponent is that of the smallest subnormal (-1021 - 53 = -1074 for double, -125 - 24
  // = -149 for float), the last that of the largest finite power of two.
  for (int e = L::min_exponent - L::digits; e < L::max_exponent; ++e) {
    v.push_back(std::ldexp(T(1), e));
    v.push_back(std::nextafter(std::ldexp(T(1), e), T(0)));
  }
  // Once p outgrows T's precision, p + 1 rounds back to p and merely repeats a value.
  for (T p = 1; p < T(1e30); p *= 10) v.push_back(p), v.push_back(p + 1), v.push_back(p * T(1.5));
  return v;
}

template <class T, class Bits>
void CheckWritesAsStandardAndReadsBack(unsigned seed, int randomCount) {
  std::vector<T> values = EdgeValues<T>();
  std::mt19937_64 rng(seed);
  for (int i = 0; i < randomCount; ++i) {
    // Random bits, unlike random numbers from a range, reach every exponent, subnormals included.
    // For float the cast keeps the low 32 bits.
    const T v = FromBits<T>(static_cast<Bits>(rng()));
    // A NaN's payload need not survive being written as text, so its bits could not be expected
    // back.
    if (!std::isnan(v)) values.push_back(v);
  }
  int mismatches = 0;
  for (T v : values) {
    const std::string text = PortableText(v);
    // The count rises only on a difference, and just the first ten are described; later ones still
    // fail the total below.
    if (text != StdText(v) && ++mismatches <= 10)
      ADD_FAILURE() << "to_chars wrote " << StdText(v) << ", the portable form " << text;
    // Set anew for each value, so a reader that stores nothing can't pass on the previous result.
    T back = 7;
    auto r = rt::number_text::PortableFromChars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(r.ec, std::errc()) << text;
    EXPECT_EQ(r.ptr, text.data() + text.size()) << text;
    if (!SameBits(back, v) && ++mismatches <= 10) ADD_FAILURE() << text << " read back as another value";
    // The form the build uses agrees as well.
    EXPECT_EQ(rt::ShortestText(v), text);
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(NumberText, DoublesWriteAsToCharsAndReadBack) {
  CheckWritesAsStandardAndReadsBack<double, std::uint64_t>(1, 200000);
}
TEST(NumberText, FloatsWriteAsToCharsAndReadBack) {
  CheckWritesAsStandardAndReadsBack<float, std::uint32_t>(2, 200000);
}

// The sequence the browser build checks its own texts against (tests/web/number_text_check.cpp).
TEST(NumberText, TheBrowserBuildsSequenceHashesAsTheStandardLibraryWritesIt) {
  const number_text_sequence::Result r = number_text_sequence::Run();
  EXPECT_EQ(r.mismatches, 0);
  EXPECT_EQ(r.hash, number_text_sequence::kHash);
}

TEST(NumberText, NanKeepsItsSign) {
  EXPECT_EQ(PortableText(std::numeric_limits<double>::quiet_NaN()), StdText(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_EQ(PortableText(-std::numeric_limits<float>::quiet_NaN()), StdText(-std::numeric_limits<float>::quiet_NaN()));
}

TEST(NumberText, TooSmallABufferIsRefused) {
  // The shortest text, 0.125, needs five characters, one more than fits.
  char buf[4];
  auto r = rt::number_text::PortableToChars(buf, buf + sizeof buf, 0.125);
  EXPECT_EQ(r.ec, std::errc::value_too_large);
  EXPECT_EQ(r.ptr, buf + sizeof buf);
}

// Reading: what is taken, what is refused and what is out of range, as from_chars does.
template <class T>
void CheckReadsAsFromChars(const std::string& text) {
  // Both start at 42 so that a refused text, which from_chars leaves unstored, also shows whether
  // the portable reader wrote to its output.
  T mine = 42, theirs = 42;
  auto a = rt::number_text::PortableFromChars(text.data(), text.data() + text.size(), mine);
  auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  // NaNs may differ in payload but not in sign.
  EXPECT_TRUE(SameBits(mine, theirs) ||
              (std::isnan(mine) && std::isnan(theirs) && std::signbit(mine) == std::signbit(theirs)))
      << '"' << text << "\": " << mine << " vs " << theirs;
}

TEST(NumberText, ReadsAsFromChars) {
  // Several texts sit at rounding limits: 2e-324 is under half the smallest double subnormal and
  // 3e-324 over it, as 1e-46 and 8e-46 are for float. 9007199254740993 is 2^53 + 1, halfway
  // between two doubles.
  const char* cases[] = {
      "0", "-0", "1", "1.", ".5", "-.5", ".", "-", "", "+1", " 1", "1 ", "0x10", "1e", "1e+", "1e-", "1E5", "1e+05x",
      "2.5e-3", "00012.50", "12abc", "1.2.3", "e5", "-e5", "inf", "-inf", "INF", "Infinity", "-infinit", "infinityx",
      "nan", "-nan", "NaN(123_abc)", "nan(", "nan(a b)", "nanx", "1e400", "-1e400", "1e-400", "1e-310", "4.9e-324",
      "2e-324", "3e-324", "1e-46", "8e-46", "3.4028235e38", "3.5e38",
      "0.000000000000000000000000000000000000000000000000001e51",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one number over four lines
      "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000000"
      "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
      "0.1000000000000000055511151231257827021181583404541015625", "9007199254740993"};
  for (const char* c : cases) {
    CheckReadsAsFromChars<double>(c);
    CheckReadsAsFromChars<float>(c);
  }
}

}  // namespace
