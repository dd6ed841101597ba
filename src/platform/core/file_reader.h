// Reading the game's own files (shaders, fonts) for code that stands beside the assets' reader
// rather than above it: the assets module implements it, and a host hands it down.
#pragma once
#include <string>
#include <string_view>

namespace rt {

class FileReader {
 public:
  virtual ~FileReader() = default;
  // The file's name for the asset at `path` ("shaders", "fonts/DejaVuSans.ttf") under the
  // assets' `root` (a folder, or the app's package): what Read takes. Empty for a path that is
  // refused (absolute, or climbing out).
  virtual std::string PathOf(const std::string& root, std::string_view path) const = 0;
  // Reads the whole file at `path` into `text`; false, with `*error` naming the file, when it
  // cannot be read (then `text` is left as it was).
  virtual bool Read(const std::string& path, std::string* text, std::string* error) const = 0;
};

}  // namespace rt
