// The glyphs the screens show, rasterised once per character and pixel size and packed into
// one 8-bit image in shelves; the UI renderer keeps a texture of it. No GL here.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/font.h"

namespace rt::render {

class GlyphAtlas {
 public:
  struct Entry {
    int x = 0, y = 0;   // top-left texel in the atlas (row 0 at the top)
    GlyphBitmap shape;  // its size and offsets from the pen (coverage not kept)
  };
  // Glyphs are rasterised at whole sizes up to this; larger text scales them up.
  static constexpr int kMaxPixelSize = 160;

  GlyphAtlas(const Font& font, int side = 1024);

  // The glyph of `c` at `size` pixels, rasterised and packed on first use; nullptr when the
  // atlas is full (Clear it and lay the frame out again).
  const Entry* Find(char32_t c, int size);
  void Clear();

  int side() const { return side_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // The rows written since the last MarkUploaded (an empty range when none).
  int dirtyBegin() const { return dirtyBegin_; }
  int dirtyEnd() const { return dirtyEnd_; }
  void MarkUploaded() { dirtyBegin_ = dirtyEnd_ = 0; }
  std::size_t glyphCount() const { return entries_.size(); }

 private:
  const Font& font_;
  int side_;
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint64_t, Entry> entries_;  // by size << 32 | character
  int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
  int dirtyBegin_ = 0, dirtyEnd_ = 0;
};

}  // namespace rt::render
