// Shelf packing of rasterised glyphs.
#include "platform/render/glyph_atlas.h"

#include <algorithm>
#include <cstring>

namespace rt::render {

namespace {
// Packs glyph bitmaps left to right on shelves in one square image. Find returns a stored glyph or
// rasterises, places and copies a new one, widening the range of dirty rows that MarkUploaded
// resets. Space comes back only through Clear, which also invalidates every Entry pointer handed
// out.
constexpr int kPadding = 1;  // empty texels between glyphs, so filtering never bleeds
}

GlyphAtlas::GlyphAtlas(const Font& font, int side)
    : font_(font), side_(side), pixels_(static_cast<std::size_t>(side) * side, 0) {}

void GlyphAtlas::Clear() {
  entries_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelfX_ = shelfY_ = shelfHeight_ = 0;
  dirtyBegin_ = 0;
  dirtyEnd_ = side_;
}

const GlyphAtlas::Entry* GlyphAtlas::Find(char32_t c, int size) {
  size = std::clamp(size, 1, kMaxPixelSize);
  const std::uint64_t key = (static_cast<std::uint64_t>(size) << 32) | c;
  if (auto it = entries_.find(key); it != entries_.end()) return &it->second;
  GlyphBitmap b = font_.Rasterise(c, size);
  if (b.width + kPadding > side_ || b.height + kPadding > side_) return nullptr;
  // With side 1024 and shelfX_ 1010, a glyph 14 wide needs 1025 with its padding and opens a new
  // shelf.
  if (shelfX_ + b.width + kPadding > side_) {
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + b.height + kPadding > side_) return nullptr;
  Entry e;
  e.x = shelfX_;
  e.y = shelfY_;
  for (int row = 0; row < b.height; ++row)
    std::memcpy(&pixels_[static_cast<std::size_t>(e.y + row) * side_ + e.x],
                &b.coverage[static_cast<std::size_t>(row) * b.width], static_cast<std::size_t>(b.width));
  if (b.height > 0) {
    // An end of 0 means nothing is dirty, so the old begin must not pull the range up to row 0.
    dirtyBegin_ = dirtyEnd_ == 0 ? e.y : std::min(dirtyBegin_, e.y);
    dirtyEnd_ = std::max(dirtyEnd_, e.y + b.height);
  }
  shelfX_ += b.width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, b.height + kPadding);
  b.coverage.clear();
  b.coverage.shrink_to_fit();
  e.shape = std::move(b);
  return &entries_.emplace(key, std::move(e)).first->second;
}

}  // namespace rt::render
