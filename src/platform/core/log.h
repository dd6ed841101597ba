// The platform log: plain text lines, printed and captured so tests can read them.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  // Writes one line. Game messages ("InitCompleted", "head shoot") use Info.
  static void Info(std::string_view line);
  static void Warning(std::string_view line);
  static void Error(std::string_view line);
  static void Write(LogLevel level, std::string_view line);

  // The lines written since the last Clear(), in order (the capture sink). A long session
  // keeps only its latest: once kCaptureLimit lines are held the older half goes, so the
  // capture never holds more than kCaptureLimit nor, once that many were written, fewer than
  // half of them.
  static constexpr std::size_t kCaptureLimit = 2048;
  static const std::vector<std::string>& Lines();
  static void Clear();
  // How many captured lines equal `line` exactly.
  static int Count(std::string_view line);

  // Echo to stderr (on by default; tests and the scenario runner turn it off).
  static void SetEcho(bool echo);
  // An extra sink called for every line (the windowed game's console, for example).
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);
};

// `text` safe to print on a terminal or into a log file: control bytes (ESC, BEL, CR, DEL, the
// C1 controls U+0080 to U+009F written in UTF-8) become \xHH escapes, newlines and tabs stay.
// Every message that quotes what a file holds goes out through it (the log's echo and sinks do
// it for every line).
std::string Printable(std::string_view text);

}  // namespace rt
