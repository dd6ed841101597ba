// Line breaking and alignment of labels.
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cmath>

namespace rt::render {
namespace {

// Turns a label's UTF-8 text into placed glyphs. LayOutText decodes the bytes, cuts them at
// newlines into paragraphs and has BreakParagraph split each into lines. It then places the lines
// from the top down, moving a pen by the same advances and kerning that MeasureLine adds up, so
// the widths used for breaking match what is placed. The lines are views into the decoded string,
// which must stay alive and unchanged until the glyphs are stored.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

// The lines of one paragraph (text without line breaks), as [begin, end) ranges with the
// spaces at each break dropped.
void BreakParagraph(const TextMetrics& m, std::u32string_view p, float size, float maxWidth, bool wrap,
                    std::vector<std::u32string_view>* lines) {
  // An empty paragraph still gives one empty line, so blank lines keep their height.
  if (!wrap || p.empty()) {
    lines->push_back(p);
    return;
  }
  std::size_t start = 0;
  while (true) {
    // Take words while the line fits; `end` is past the last word taken.
    std::size_t end = start, i = start;
    while (i < p.size()) {
      std::size_t wordEnd = i;
      while (wordEnd < p.size() && IsSpace(p[wordEnd])) ++wordEnd;
      while (wordEnd < p.size() && !IsSpace(p[wordEnd])) ++wordEnd;
      const float w = MeasureLine(m, p.substr(start, wordEnd - start), size);
      // The first word is taken even when it is too wide; without `end > start` the line would
      // stay empty and the loop would never advance.
      if (end > start && w > maxWidth) break;
      end = wordEnd;
      i = wordEnd;
    }
    lines->push_back(p.substr(start, end - start));
    std::size_t next = end;
    while (next < p.size() && IsSpace(p[next])) ++next;
    if (next >= p.size()) return;
    start = next;
  }
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // A sequence cut off by the end of the text fails here, before its missing bytes are read.
    bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((cb >> 6) != 0x2) ok = false;
      else c = (c << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode's range are not characters.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (ok && (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
    // Skips a single byte after a failure, so a valid character inside the broken sequence is
    // still found: E2 82 41 gives U+FFFD, U+FFFD, 'A'.
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

float MeasureLine(const TextMetrics& m, std::u32string_view line, float size) {
  float w = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    w += m.Advance(line[i], size);
    if (i + 1 < line.size()) w += m.Kerning(line[i], line[i + 1], size);
  }
  return w;
}

TextBlock LayOutText(const TextMetrics& m, std::string_view text, float size, const Rect& rect, TextAlignment alignment,
                     bool wrap) {
  TextBlock block;
  // Written as a negation so that NaN is rejected along with zero and negative sizes.
  if (!(size > 0)) return block;
  std::u32string chars = DecodeUtf8(text);
  std::vector<std::u32string_view> lines;
  const std::u32string_view all(chars);
  for (std::size_t start = 0;;) {
    std::size_t nl = all.find(U'\n', start);
    std::u32string_view p = all.substr(start, nl == std::u32string_view::npos ? std::u32string_view::npos : nl - start);
    if (!p.empty() && p.back() == U'\r') p.remove_suffix(1);
    BreakParagraph(m, p, size, rect.width, wrap, &lines);
    if (nl == std::u32string_view::npos) break;
    start = nl + 1;
  }

  // Relies on the alignment values running row by row in threes: 5 gives column 2, row 1.
  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  const float ascent = m.Ascent(size), descent = m.Descent(size), step = m.LineHeight(size);
  const auto n = static_cast<float>(lines.size());
  block.height = ascent + descent + (n - 1) * step;
  // y points up, so the block hangs down from `top`. Centred, a 20-pixel block in a rectangle at y
  // 100 and 40 high gets top 130, leaving 10 pixels above and below.
  float top = row == 0 ? rect.yMax() : row == 2 ? rect.y + block.height : rect.y + (rect.height + block.height) / 2;
  float baseline = std::round(top - ascent);
  for (std::u32string_view line : lines) {
    TextLine l;
    l.width = MeasureLine(m, line, size);
    const float x = column == 0 ? rect.x : column == 2 ? rect.xMax() - l.width : rect.x + (rect.width - l.width) / 2;
    l.x = std::round(x);
    l.baseline = baseline;
    l.first = block.glyphs.size();
    float pen = l.x;
    for (std::size_t i = 0; i < line.size(); ++i) {
      // Spaces get no glyph but still move the pen.
      if (!IsSpace(line[i])) block.glyphs.push_back({line[i], pen, baseline});
      pen += m.Advance(line[i], size);
      if (i + 1 < line.size()) pen += m.Kerning(line[i], line[i + 1], size);
    }
    l.count = block.glyphs.size() - l.first;
    block.lines.push_back(l);
    block.width = std::max(block.width, l.width);
    // The rounded step keeps later baselines on whole pixels, like the first.
    baseline -= std::round(step);
  }
  return block;
}

}  // namespace rt::render
