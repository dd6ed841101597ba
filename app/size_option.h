// The window-size option ("--size 1280x720", "--window 2400x1080") both programs read.
#pragma once

#include <charconv>
#include <string>

// Reads "1280x720"; false for anything else or a side below 1.
inline bool ParseSize(const std::string& v, int* w, int* h) {
  const auto x = v.find('x');
  if (x == std::string::npos) return false;
  const char* end = v.data() + v.size();
  auto a = std::from_chars(v.data(), v.data() + x, *w);
  auto b = std::from_chars(v.data() + x + 1, end, *h);
  return a.ec == std::errc() && a.ptr == v.data() + x && b.ec == std::errc() && b.ptr == end && *w > 0 && *h > 0;
}
