// The platform log: a captured list of lines plus an optional echo to stderr.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace rt {
namespace {
struct LogState {
  std::vector<std::string> lines;
  bool echo = true;
  std::function<void(LogLevel, std::string_view)> sink;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  // The game writes lines all session long and never clears them: the oldest half goes when
  // the capture is full, so its memory stays bounded.
  if (s.lines.size() >= kCaptureLimit)
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(kCaptureLimit / 2));
  s.lines.emplace_back(line);
  if (!s.echo && !s.sink) return;
  const std::string out = Printable(line);
  if (s.echo) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(stderr, "%s%s\n", prefix, out.c_str());
  }
  if (s.sink) s.sink(level, out);
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto hex = [&out](unsigned char c) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7f) {
      hex(c);
    } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {  // a C1 control
      hex(c);
      hex(next);
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

const std::vector<std::string>& Log::Lines() { return State().lines; }
void Log::Clear() { State().lines.clear(); }
int Log::Count(std::string_view line) {
  const auto& lines = State().lines;
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}
void Log::SetEcho(bool echo) { State().echo = echo; }
void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { State().sink = std::move(sink); }

}  // namespace rt
