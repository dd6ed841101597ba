// Local date and time: calendar arithmetic on ticks, the culture's date text and its parse.
#include "platform/device/local_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace rt {
namespace {

// Converts between calendar dates, tick counts and text, and reads the local time from the system
// clock. Ticks are the common form: parsing fills a DateTime, checks it and turns it into ticks,
// while formatting goes from ticks back to a DateTime and prints its fields. The small parsing
// helpers share one index into the text and move it forward as they match, so their calls must
// follow the order of the text.
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, as it indexes the table directly.
int DaysInMonth(int y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Days from 0001-01-01 to the date (proleptic Gregorian, as the game's dates count).
std::int64_t DaysFromCivil(int y, int m, int d) {
  using namespace std::chrono;
  sys_days date = year{y} / month{static_cast<unsigned>(m)} / day{static_cast<unsigned>(d)};
  sys_days origin = year{1} / January / 1;
  return (date - origin).count();
}

// A run of 1 to `maxDigits` digits; false when none.
bool Digits(std::string_view s, std::size_t& i, int minDigits, int maxDigits, int* out) {
  int n = 0, v = 0;
  while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + (s[i] - '0');
    ++i;
    ++n;
  }
  // Refuses a run longer than allowed instead of stopping inside it: "123" with a maximum of 2
  // fails at the 3. `out` is written only on success, though `i` may already have moved.
  if (n < minDigits || (i < s.size() && s[i] >= '0' && s[i] <= '9')) return false;
  *out = v;
  return true;
}

bool Expect(std::string_view s, std::size_t& i, char c) {
  if (i >= s.size() || s[i] != c) return false;
  ++i;
  return true;
}

// Optional "H:mm[:ss]" after the separator that introduced it.
bool TimeOfDay(std::string_view s, std::size_t& i, DateTime& dt) {
  // The hour may have one digit but minutes and seconds need two, so "9:05" passes and "9:5"
  // fails. Ranges are left to DateTime::valid.
  if (!Digits(s, i, 1, 2, &dt.hour) || !Expect(s, i, ':') || !Digits(s, i, 2, 2, &dt.minute)) return false;
  if (i < s.size() && s[i] == ':') {
    ++i;
    if (!Digits(s, i, 2, 2, &dt.second)) return false;
  }
  return true;
}

}  // namespace

bool DateTime::valid() const {
  // The month is tested before DaysInMonth is called, which keeps its table index in range.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 &&
         fraction < kTicksPerSecond;
}

std::uint64_t DateTime::ticks() const {
  // Needs a valid date, since a day count below zero would wrap here. 0001-01-02 00:00:01 gives 1
  // day and 1 second: 864,000,000,000 + 10,000,000 ticks.
  auto days = static_cast<std::uint64_t>(DaysFromCivil(year, month, day));
  auto secs = static_cast<std::uint64_t>(hour * 3600 + minute * 60 + second);
  return days * kTicksPerDay + secs * kTicksPerSecond + fraction;
}

DateTime DateTime::FromTicks(std::uint64_t ticks) {
  using namespace std::chrono;
  // Keeps the day count at 3,652,058 or less, so the year stays within four digits.
  if (ticks > kMaxTicks) ticks = kMaxTicks;
  std::uint64_t days = ticks / kTicksPerDay;
  std::uint64_t rest = ticks % kTicksPerDay;
  sys_days date = sys_days(std::chrono::year{1} / January / 1) + std::chrono::days(static_cast<long>(days));
  year_month_day ymd(date);
  DateTime dt;
  dt.year = static_cast<int>(ymd.year());
  dt.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  dt.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  std::uint64_t secs = rest / kTicksPerSecond;
  dt.fraction = static_cast<std::uint32_t>(rest % kTicksPerSecond);
  dt.hour = static_cast<int>(secs / 3600);
  // 36,061 seconds is 601 whole minutes, and 601 % 60 leaves minute 1: the time is 10:01:01.
  dt.minute = static_cast<int>(secs / 60 % 60);
  dt.second = static_cast<int>(secs % 60);
  return dt;
}

std::string FormatDateTime(std::uint64_t ticks) {
  DateTime d = DateTime::FromTicks(ticks);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.month, d.day, d.year, d.hour, d.minute, d.second);
  return buf;
}

std::string FormatIsoDateTime(std::uint64_t ticks) {
  DateTime d = DateTime::FromTicks(ticks);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute, d.second);
  return buf;
}

bool ParseDateTime(std::string_view text, std::uint64_t* ticks) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  DateTime dt;
  std::size_t i = 0;
  // A dash as the fifth character marks the ISO form; "12/22/2026" has a '2' there.
  bool iso = text.size() > 4 && text[4] == '-';
  if (iso) {
    if (!Digits(text, i, 4, 4, &dt.year) || !Expect(text, i, '-') || !Digits(text, i, 2, 2, &dt.month) ||
        !Expect(text, i, '-') || !Digits(text, i, 2, 2, &dt.day))
      return false;
    // A date alone is accepted and keeps the default time of midnight. Once anything follows, it
    // must be the separator and a time, so a bare trailing 'T' fails.
    if (i < text.size() && !(Expect(text, i, 'T') && TimeOfDay(text, i, dt))) return false;
  } else {
    if (!Digits(text, i, 1, 2, &dt.month) || !Expect(text, i, '/') || !Digits(text, i, 1, 2, &dt.day) ||
        !Expect(text, i, '/') || !Digits(text, i, 4, 4, &dt.year))
      return false;
    if (i < text.size() && !(Expect(text, i, ' ') && TimeOfDay(text, i, dt))) return false;
  }
  // Refuses leftover text and impossible dates such as 02/30/2026 before ticks() runs, leaving
  // `ticks` unwritten.
  if (i != text.size() || !dt.valid()) return false;
  *ticks = dt.ticks();
  return true;
}

std::uint64_t RealLocalTicks() {
  using namespace std::chrono;
  auto now = system_clock::now();
  // Whole seconds are enough to find the zone offset; the fraction of a second comes from `now`
  // below.
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // Nanoseconds divided by 100 are ticks. The zone offset is in seconds east of UTC, so two hours
  // ahead adds 7,200 * 10,000,000 ticks.
  auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  return kUnixEpochTicks +
         static_cast<std::uint64_t>(sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 10'000'000);
}

}  // namespace rt
