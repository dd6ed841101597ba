// The one reader of the game's assets: whole files through SDL's file streams, and the assets by
// their path inside the assets, from a folder or from the app's package.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/file_reader.h"

namespace rt {

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxAssetBytes = std::size_t{64} << 20;

// Reads the whole file at `path` into `text`. False, with `*error` (when given) naming the file,
// when it cannot be read, is a folder, is larger than `maxBytes` (checked before reading it) or
// grew while it was read; `text` is then left as it was. A relative path on Android names a
// file inside the app's package (SDL's file streams open those from the package's assets).
bool ReadWholeFile(const std::string& path, std::string* text, std::string* error,
                   std::size_t maxBytes = kMaxAssetBytes);

// True when the file at `path` can be opened for reading (a folder cannot).
bool CanOpenFile(const std::string& path);

// The game's assets: a folder, or the app's package. Paths are relative to the assets' root,
// with '/' between folders ("scenes/Level1.json"); an absolute path or one that climbs out
// ("..") is refused. What the assets hold is listed by their manifest, a file the build
// writes into the root (the package's assets cannot be listed by scanning).
class AssetReader {
 public:
  static constexpr std::string_view kPackage = "package:";  // the root that names the app's package
  static constexpr std::string_view kManifest = "manifest.txt";

  explicit AssetReader(std::string root) : root_(std::move(root)) {}
  const std::string& root() const { return root_; }
  bool empty() const { return root_.empty(); }  // no assets at all (tests that load none)
  bool package() const { return root_ == kPackage; }

  // The file's name as messages and the file system see it: "<root>/<path>", or the path
  // itself inside the package. Empty for a path that is refused.
  std::string PathOf(std::string_view path) const;
  // Reads the asset at `path`; false with "<file>: why" in `error`.
  bool Read(std::string_view path, std::string* text, std::string* error, std::size_t maxBytes = kMaxAssetBytes) const;
  // True when the asset at `path` can be opened.
  bool Exists(std::string_view path) const;
  // The manifest's paths directly inside `folder` ("scenes") whose names end in `suffix`
  // (".json"), sorted. Empty, with the reason in `error`, when there is no readable manifest.
  std::vector<std::string> List(std::string_view folder, std::string_view suffix, std::string* error) const;

  // The manifest's text for the files listed (sorted asset paths), as the build writes it.
  static std::string ManifestText(const std::vector<std::string>& paths);

 private:
  std::string root_;
};

// True when `path` is a relative path that stays inside its root: not empty, no leading '/',
// no "." or ".." part, no empty part, no '\\'.
bool IsAssetPath(std::string_view path);

// The game's files read as its assets are (AssetReader::PathOf, ReadWholeFile): what the window
// hands the renderer for its shaders and font.
const FileReader& AssetFiles();

}  // namespace rt
