// The session's log file: every log line of a run also goes to a file of its own under
// $XDG_STATE_HOME/dinoscope/ (else ~/.local/state/dinoscope/), and only the latest few
// sessions' files are kept.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace rt {

class SessionLog {
 public:
  static constexpr int kKept = 5;  // session files kept, this one included

  // $XDG_STATE_HOME/dinoscope when that is an absolute path, else ~/.local/state/dinoscope.
  static std::filesystem::path DefaultFolder();
  // Opens a new file in `folder` (made when missing), removes the oldest session files past
  // kKept, writes `header` as its first line and sends every later log line to it. False, with
  // the reason, when the file cannot be made: the game then logs to stderr alone.
  bool Open(const std::filesystem::path& folder, const std::string& header, std::string* error);
  ~SessionLog();  // stops the log's lines going to the file and closes it
  const std::filesystem::path& file() const { return file_; }

 private:
  std::FILE* out_ = nullptr;
  std::filesystem::path file_;
};

}  // namespace rt
