// Local date and time as the game keeps it: 100-nanosecond ticks since 0001-01-01 00:00 local
// time, and the default date-time text of the game's culture, "MM/dd/yyyy HH:mm:ss".
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;
inline constexpr std::uint64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// 1970-01-01 00:00, the start of the system clock, in ticks.
inline constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ULL;
// The last tick of 9999-12-31, the latest moment the game's dates can name.
inline constexpr std::uint64_t kMaxTicks = 3'155'378'975'999'999'999ULL;

struct DateTime {
  int year = 1, month = 1, day = 1;  // 1..9999, 1..12, 1..days in the month
  int hour = 0, minute = 0, second = 0;
  std::uint32_t fraction = 0;  // ticks within the second, 0..9'999'999

  // A real calendar date and time of day within years 1 to 9999.
  bool valid() const;
  // Ticks of a valid date and time.
  std::uint64_t ticks() const;
  static DateTime FromTicks(std::uint64_t ticks);  // ticks above kMaxTicks read as kMaxTicks
};

// "12/22/2026 10:00:00": the default date-time text of the game's culture (whole seconds).
std::string FormatDateTime(std::uint64_t ticks);
// "2026-12-22T10:00:00".
std::string FormatIsoDateTime(std::uint64_t ticks);
// Reads the culture's text ("M/d/yyyy", then optionally " H:mm" and ":ss") or ISO 8601
// ("yyyy-MM-dd", then optionally "THH:mm" and ":ss"); blanks around it are allowed. False for
// anything that is not a real date and time.
bool ParseDateTime(std::string_view text, std::uint64_t* ticks);

// The real local time now, in ticks (the system clock with the local zone's offset).
std::uint64_t RealLocalTicks();

}  // namespace rt
