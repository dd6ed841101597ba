// Reading whole files through SDL's file streams, and the assets by path and manifest.
#include "platform/assets/asset_reader.h"

#include <SDL_rwops.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace rt {
namespace {

// Closes the stream on every return path of ReadWholeFile, including the early refusals.
struct CloseStream {
  void operator()(SDL_RWops* s) const { SDL_RWclose(s); }
};

bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::string* text, std::string* error, std::size_t maxBytes) {
  const std::string cannot = path + ": cannot read the file";
  // A folder opens as a stream on some systems and reads as nothing: refused by name first.
  std::error_code ec;
  if (!path.empty() && std::filesystem::is_directory(path, ec)) return Fail(error, cannot);
  std::unique_ptr<SDL_RWops, CloseStream> in(path.empty() ? nullptr : SDL_RWFromFile(path.c_str(), "rb"));
  if (!in) return Fail(error, cannot);
  // SDL reports a negative size when it cannot tell the length; such a stream is refused, because
  // the buffer below is sized from it.
  const Sint64 size = SDL_RWsize(in.get());
  if (size < 0) return Fail(error, cannot);
  if (static_cast<std::uint64_t>(size) > maxBytes)
    return Fail(error, path + ": the file is " + std::to_string(size) + " bytes, larger than the limit of " +
                           std::to_string(maxBytes) + " bytes");
  // Allocated only after the limit check, so a huge file costs no memory.
  std::string read(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  // SDL_RWread may deliver less than was asked for, so reading goes on from `got` until the buffer
  // is full or a read returns nothing.
  while (got < read.size()) {
    const std::size_t n = SDL_RWread(in.get(), read.data() + got, 1, read.size() - got);
    if (n == 0) break;  // the end, or a fault: a file that shrank keeps what was there
    got += n;
  }
  read.resize(got);
  // An empty file is a valid result with empty text; a file that claims bytes but yields none is a
  // failure.
  if (got == 0 && size > 0) return Fail(error, cannot);
  char extra = 0;
  // Tries for one byte past the measured size. If a 10-byte file now yields an eleventh, the text
  // would be cut short, so it is refused.
  if (SDL_RWread(in.get(), &extra, 1, 1) != 0) return Fail(error, path + ": the file grew while it was read");
  *text = std::move(read);  // only now: a refused file leaves `text` as it was
  return true;
}

bool IsAssetPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  std::size_t start = 0;
  // The bound is `<=` so that the empty part after a trailing slash is seen too: for "scenes/" the
  // second pass starts at 7, the path's size, and refuses it.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// The roots "assets" and "assets/" both turn "a.json" into "assets/a.json". A refused path comes
// back empty, which ReadWholeFile and CanOpenFile both reject.
std::string AssetReader::PathOf(std::string_view path) const {
  if (root_.empty() || !IsAssetPath(path)) return {};
  if (package()) return std::string(path);
  std::string out = root_;
  if (out.back() != '/') out += '/';
  return out += path;
}

// Checks the root and the path itself before calling PathOf, whose empty result could not tell the
// two refusals apart in the message.
bool AssetReader::Read(std::string_view path, std::string* text, std::string* error, std::size_t maxBytes) const {
  if (root_.empty()) return Fail(error, std::string(path) + ": cannot read the file (no assets)");
  if (!IsAssetPath(path))
    return Fail(error, "\"" + std::string(path) + "\": not a path inside the assets (relative, no \"..\")");
  return ReadWholeFile(PathOf(path), text, error, maxBytes);
}

bool CanOpenFile(const std::string& path) {
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return false;
  SDL_RWops* s = SDL_RWFromFile(path.c_str(), "rb");
  if (!s) return false;
  SDL_RWclose(s);
  return true;
}

bool AssetReader::Exists(std::string_view path) const { return CanOpenFile(PathOf(path)); }

// Filters the manifest's lines rather than scanning a folder, so a file missing from the manifest
// is not listed even if it exists. An empty `folder` gives the files directly in the root.
std::vector<std::string> AssetReader::List(std::string_view folder, std::string_view suffix, std::string* error) const {
  std::vector<std::string> out;
  std::string text, why;
  if (!Read(kManifest, &text, &why)) {
    Fail(error, "no asset manifest (" + why + "); the build writes it");
    return out;
  }
  const std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    // Accepts a manifest with Windows line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    if (line.empty() || line.front() == '#' || !IsAssetPath(line)) continue;
    // At least one character must stand between folder and suffix: for "scenes" and ".json" the
    // line "scenes/.json" has 12 characters, 7 + 5, and is dropped. This also keeps the suffix
    // subtraction below from wrapping.
    if (line.size() <= prefix.size() + suffix.size() || line.substr(0, prefix.size()) != prefix) continue;
    if (line.substr(prefix.size()).find('/') != std::string_view::npos) continue;  // in a folder below
    if (line.substr(line.size() - suffix.size()) != suffix) continue;
    out.emplace_back(line);
  }
  std::sort(out.begin(), out.end());
  // std::unique drops only neighbouring duplicates, so it has to follow the sort.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// Writes the paths in the order given. List skips the first line because it starts with '#'.
std::string AssetReader::ManifestText(const std::vector<std::string>& paths) {
  std::string text = "# Every asset file, one path a line from the assets' root; written by the build.\n";
  for (const std::string& p : paths) text += p + "\n";
  return text;
}

namespace {

class AssetFileReader final : public FileReader {
 public:
  std::string PathOf(const std::string& root, std::string_view path) const override {
    return AssetReader(root).PathOf(path);
  }
  bool Read(const std::string& path, std::string* text, std::string* error) const override {
    return ReadWholeFile(path, text, error);
  }
};

}  // namespace

const FileReader& AssetFiles() {
  // Built on the first call and kept for the rest of the process, so callers may hold on to the
  // reference.
  static const AssetFileReader files;
  return files;
}

}  // namespace rt
