// Floating-point numbers to text and back: the shortest text that reads back to the same bits,
// and the strict reading of it, as std::to_chars / std::from_chars do. Every writer of replays,
// scene values and statics goes through these, so that a standard library without
// floating-point to_chars (the browser build's) writes the same text.
#pragma once
#include <charconv>
#include <string>

namespace rt {

// Shortest round-trip text of `v` ("0.1", "1e+22", "-inf", "nan"), exactly as std::to_chars(first,
// last, v) writes it. errc::value_too_large when it does not fit (nothing useful is written then).
std::to_chars_result ToChars(char* first, char* last, double v);
std::to_chars_result ToChars(char* first, char* last, float v);
// The same as a string.
std::string ShortestText(double v);
std::string ShortestText(float v);

// Reads a number as std::from_chars(first, last, out) does (general format: no leading blank,
// no '+', no hexadecimal; "inf", "infinity", "nan" and "nan(chars)" in any case): `ptr` past the
// number read; errc::invalid_argument when none starts at `first`; errc::result_out_of_range
// when it overflows or underflows to zero (`out` is then left as it was).
std::from_chars_result FromChars(const char* first, const char* last, double& out);
std::from_chars_result FromChars(const char* first, const char* last, float& out);

namespace number_text {
// The portable forms, built on printf's and strtod's correctly rounded conversions; the ones
// above forward to the standard library where it has floating-point to_chars / from_chars.
// Public so that the tests hold both to the same results.
std::to_chars_result PortableToChars(char* first, char* last, double v);
std::to_chars_result PortableToChars(char* first, char* last, float v);
std::from_chars_result PortableFromChars(const char* first, const char* last, double& out);
std::from_chars_result PortableFromChars(const char* first, const char* last, float& out);
// Whether ToChars / FromChars use the standard library's conversions in this build.
bool UsesStandardLibrary();
}  // namespace number_text

}  // namespace rt
