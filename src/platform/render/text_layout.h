// Laying out a label's text in its rectangle: lines broken at the rectangle's width (at
// spaces, and at every line break of the text), each line placed by the label's alignment.
// No GL: the UI renderer draws the result, tests measure it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/rect.h"
#include "platform/look/screen_look.h"
#include "platform/render/font.h"

namespace rt::render {

// One visible character: its pen position on the baseline, in screen pixels (y up).
struct PlacedGlyph {
  char32_t c = 0;
  float x = 0, y = 0;
};

struct TextLine {
  std::size_t first = 0, count = 0;  // its glyphs in TextBlock::glyphs
  float x = 0, baseline = 0;         // where its pen starts
  float width = 0;                   // advance from its first to past its last character
};

struct TextBlock {
  std::vector<PlacedGlyph> glyphs;
  std::vector<TextLine> lines;  // one per line, blank ones too
  float width = 0;              // of the widest line
  float height = 0;             // from the first line's ascent to the last line's descent
};

// UTF-8 to code points; a byte that starts no valid sequence reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// The advance of one line of text (kerning included), in pixels at `size`.
float MeasureLine(const TextMetrics& metrics, std::u32string_view line, float size);
// Lays `text` out at `size` pixels per em in `rect`. With `wrap`, a line longer than the
// rectangle's width breaks at its last space that fits (a single word wider than the
// rectangle keeps its line); lines may run past the rectangle's top and bottom. Whole lines
// start on whole pixels, so glyphs stay crisp.
TextBlock LayOutText(const TextMetrics& metrics, std::string_view text, float size, const Rect& rect,
                     TextAlignment alignment, bool wrap = true);

}  // namespace rt::render
