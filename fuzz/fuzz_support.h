// What the fuzz targets share: a quiet log, a throw-away folder per process, the input as text.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/log.h"

namespace fuzzing {

// A folder of this process's own under the temporary folder, emptied when the process ends.
class ScratchDir {
 public:
  ScratchDir() {
    std::error_code ec;
    path_ = std::filesystem::temp_directory_path(ec) / ("dinoscope-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_, ec);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline const std::filesystem::path& Scratch() {
  static ScratchDir dir;
  return dir.path();
}

// Log lines are not printed (millions of inputs would flood the terminal), and the lines the
// log keeps are dropped before each input, so that memory stays flat over a long run.
inline void Quiet() {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
}

// The scenario runner reports on standard output; libFuzzer's own reports go to standard error.
inline void SilenceStdout() { (void)std::freopen("/dev/null", "w", stdout); }

inline std::string Text(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzing
