// The session's log file beside stderr, and the pruning of old sessions' files.
#include "platform/host/session_log.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "platform/core/log.h"

namespace rt {
namespace fs = std::filesystem;

namespace {
// Open builds its names from this pair and IsSessionFile tests against them, so pruning recognises
// the files that Open makes.
constexpr const char* kPrefix = "session-";
constexpr const char* kSuffix = ".log";

bool IsSessionFile(const fs::path& p) {
  const std::string name = p.filename().string();
  // The 4 is the length of ".log". The name must be strictly longer than both ends together:
  // "session-.log" has 12 characters, 8 + 4, and is refused for having nothing in between.
  return name.size() > std::char_traits<char>::length(kPrefix) + 4 && name.starts_with(kPrefix) &&
         name.ends_with(kSuffix);
}
}  // namespace

fs::path SessionLog::DefaultFolder() {
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
    return fs::path(xdg) / "dinoscope";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // Without HOME the user database is asked, which may not know the user either; the folder then
    // lies under the current directory.
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  return (home ? fs::path(home) : fs::path(".")) / ".local" / "state" / "dinoscope";
}

bool SessionLog::Open(const fs::path& folder, const std::string& header, std::string* error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    *error = "no log folder " + folder.string() + ": " + ec.message();
    return false;
  }
  // Named by the start's UTC time (to the microsecond) and the process, so names sort by age.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  // Only the part below a second: 1700000000123456 microseconds leave 123456. It is printed
  // zero-padded to six digits, since names of uneven width would not sort by time.
  const long micros = static_cast<long>(
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char name[96];
  std::snprintf(name, sizeof name, "%s%04d%02d%02d-%02d%02d%02d.%06ld-%d%s", kPrefix, tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, micros, static_cast<int>(::getpid()), kSuffix);
  file_ = folder / name;
  out_ = std::fopen(file_.c_str(), "w");
  if (!out_) {
    *error = "cannot write the log file " + file_.string();
    // file() names a file only when one was opened.
    file_.clear();
    return false;
  }
  // The new file already exists by now, so it is listed too and counts towards kKept.
  std::vector<fs::path> sessions;
  // Stepped with error codes: a folder that stops being readable ends the list, not the game.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && IsSessionFile(it->path())) sessions.push_back(it->path());
  std::sort(sessions.begin(), sessions.end());
  // Written as a sum because size() - kKept would wrap round with fewer than kKept files. With 7
  // files and kKept at 5, i = 0 and 1 pass and the two oldest go.
  for (std::size_t i = 0; i + kKept < sessions.size(); ++i) fs::remove(sessions[i], ec);
  std::fprintf(out_, "%s\n", header.c_str());
  std::fflush(out_);
  // The sink holds the FILE pointer itself and not this object, so it must be taken out before the
  // file is closed. Each line is flushed, so that a crash does not lose those already logged.
  Log::SetSink([out = out_](LogLevel level, std::string_view line) {
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    std::fflush(out);
  });
  return true;
}

SessionLog::~SessionLog() {
  // With no file opened, the sink was never set here and is left as it is.
  if (!out_) return;
  Log::SetSink(nullptr);
  std::fclose(out_);
}

}  // namespace rt
