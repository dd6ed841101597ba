// Laying out labels: the nine alignments, line breaks at the rectangle's width and at the
// text's own breaks, UTF-8 decoding, measuring with the game's font, and the glyph atlas.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/asset_reader.h"
#include "platform/render/font.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"

namespace {

using rt::Rect;
using rt::TextAlignment;
using namespace rt::render;

// Every character 10 pixels wide at size 10 (scaled with the size), no kerning; ascent 8,
// descent 2, lines 12 apart.
class FixedMetrics : public TextMetrics {
 public:
  float Advance(char32_t, float size) const override { return size; }
  float Kerning(char32_t, char32_t, float) const override { return 0; }
  float Ascent(float size) const override { return 0.8f * size; }
  float Descent(float size) const override { return 0.2f * size; }
  float LineHeight(float size) const override { return 1.2f * size; }
};

std::string Line(const TextBlock& b, std::size_t i) {
  std::string s;
  for (std::size_t k = 0; k < b.lines[i].count; ++k) s += static_cast<char>(b.glyphs[b.lines[i].first + k].c);
  return s;
}

TEST(TextLayout, NineAlignmentsPlaceTheBlockInTheRectangle) {
  const FixedMetrics m;
  const Rect r{100, 50, 200, 100};  // x 100..300, y 50..150
  struct Case {
    TextAlignment alignment;
    float x, baseline;  // of "abcd" (40 wide; ascent 8, descent 2)
  } cases[] = {
      {TextAlignment::UpperLeft, 100, 142},   {TextAlignment::UpperCenter, 180, 142},
      {TextAlignment::UpperRight, 260, 142},  {TextAlignment::MiddleLeft, 100, 97},
      {TextAlignment::MiddleCenter, 180, 97}, {TextAlignment::MiddleRight, 260, 97},
      {TextAlignment::LowerLeft, 100, 52},    {TextAlignment::LowerCenter, 180, 52},
      {TextAlignment::LowerRight, 260, 52},
  };
  for (const Case& c : cases) {
    const TextBlock b = LayOutText(m, "abcd", 10, r, c.alignment);
    ASSERT_EQ(b.lines.size(), 1u);
    EXPECT_EQ(b.lines[0].x, c.x) << static_cast<int>(c.alignment);
    EXPECT_EQ(b.lines[0].baseline, c.baseline) << static_cast<int>(c.alignment);
    ASSERT_EQ(b.glyphs.size(), 4u);
    EXPECT_EQ(b.glyphs[3].x, c.x + 30);
  }
}

TEST(TextLayout, LinesBreakAtSpacesThatFitAndAtTheTextsBreaks) {
  const FixedMetrics m;
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"aaa bbb ccc", 75, {"aaabbb", "ccc"}},  // "aaa bbb" is 70 wide
      {"aaa bbb ccc", 69, {"aaa", "bbb", "ccc"}},
      {"aaa bbb ccc", 110, {"aaabbbccc"}},          // exactly fits
      {"abcdefghij xy", 50, {"abcdefghij", "xy"}},  // a word wider than the line keeps its line
      {"aa\nbb", 500, {"aa", "bb"}},
      {"aa\r\n\nbb", 500, {"aa", "", "bb"}},  // blank lines count
      {"aa   bb", 25, {"aa", "bb"}},          // the spaces at a break go
  };
  for (const Case& c : cases) {
    const TextBlock b = LayOutText(m, c.text, 10, {0, 0, c.width, 100}, TextAlignment::UpperLeft);
    ASSERT_EQ(b.lines.size(), c.lines.size()) << c.text << " in " << c.width;
    for (std::size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(b, i), c.lines[i]) << c.text << " in " << c.width;
  }
  // Lines go down by the line height; the block is as high as its lines, as wide as the widest.
  const TextBlock b = LayOutText(m, "aaa bbb ccc", 10, {0, 0, 69, 100}, TextAlignment::UpperLeft);
  EXPECT_EQ(b.lines[0].baseline - b.lines[1].baseline, 12);
  EXPECT_FLOAT_EQ(b.height, 8 + 2 + 2 * 12);
  EXPECT_FLOAT_EQ(b.width, 30);
  // Without wrapping, one line runs past the rectangle.
  EXPECT_EQ(LayOutText(m, "aaa bbb ccc", 10, {0, 0, 20, 100}, TextAlignment::UpperLeft, false).lines.size(), 1u);
  // Lines start on whole pixels, centred ones too.
  EXPECT_EQ(LayOutText(m, "abc", 10, {0.3f, 0, 45, 20}, TextAlignment::MiddleCenter).lines[0].x, 8);
  EXPECT_TRUE(LayOutText(m, "abc", 0, {0, 0, 45, 20}, TextAlignment::MiddleCenter).glyphs.empty());
}

TEST(TextLayout, DecodesUtf8AndReplacesWhatIsNotACharacter) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  } cases[] = {
      {"ab", U"ab"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},  // two bytes
      {"\xE2\x80\x94", U"\u2014"},              // three
      {"\xF0\x9F\xA6\x96", U"\U0001F996"},      // four
      {"a\xFF"
       "b",
       U"a\uFFFDb"},        // no lead byte
      {"\xC3", U"\uFFFD"},  // cut short
      {"\xE2\x80"
       "a",
       U"\uFFFD\uFFFDa"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars) << c.bytes;
}

class GameFont : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    font_ = Font::LoadUiFont(rt::AssetFiles(), DINO_SOURCE_DIR "/assets", &error);
    ASSERT_TRUE(font_) << error;  // the assets ship it
  }
  std::unique_ptr<Font> font_;
};

// A missing or broken font is one clear error naming the file, never a font from elsewhere.
TEST(UiFont, MissingOrBrokenFileIsAClearError) {
  const auto dir = std::filesystem::temp_directory_path() / ("dinoscope-font-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "broken" / "fonts");
  std::ofstream(dir / "broken" / "fonts" / Font::kFileName) << "not a font";
  struct Case {
    const char* assets;
    const char* says;
  };
  for (const Case& c : {Case{"missing", "cannot read the file"}, Case{"broken", "not a TrueType font"}}) {
    std::string error;
    EXPECT_EQ(Font::LoadUiFont(rt::AssetFiles(), dir / c.assets, &error), nullptr) << c.assets;
    EXPECT_NE(error.find((dir / c.assets / "fonts" / Font::kFileName).string() + ": " + c.says), std::string::npos)
        << error;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(GameFont, MeasuresWithItsAdvancesAndKerning) {
  const Font& f = *font_;
  EXPECT_GT(MeasureLine(f, U"WWWW", 20), MeasureLine(f, U"llll", 20) * 2);
  EXPECT_FLOAT_EQ(MeasureLine(f, U"ab", 40), 2 * MeasureLine(f, U"ab", 20));
  EXPECT_FLOAT_EQ(MeasureLine(f, U"AV", 30), f.Advance(U'A', 30) + f.Advance(U'V', 30) + f.Kerning(U'A', U'V', 30));
  EXPECT_GT(f.LineHeight(20), f.Ascent(20) + f.Descent(20) - 0.01f);
  EXPECT_TRUE(f.HasGlyph(U'\u00E9'));
  // A character the font lacks draws as its replacement mark, not as nothing.
  EXPECT_FALSE(f.HasGlyph(U'\U0001F996'));
  EXPECT_GT(f.Rasterise(U'\U0001F996', 20).width, 0);
  EXPECT_EQ(f.Rasterise(U' ', 20).width, 0);
  // "Velociraptor" at 30 pixels is as wide as its glyphs laid side by side (centred text
  // relies on it).
  const TextBlock b = LayOutText(f, "Velociraptor", 30, {0, 0, 400, 60}, TextAlignment::MiddleCenter);
  EXPECT_NEAR(b.lines[0].x, (400 - MeasureLine(f, U"Velociraptor", 30)) / 2, 0.5f);
}

TEST_F(GameFont, AtlasPacksEachGlyphOnceAndRefusesWhenFull) {
  GlyphAtlas atlas(*font_, 64);
  const GlyphAtlas::Entry* a = atlas.Find(U'A', 20);
  ASSERT_TRUE(a);
  EXPECT_EQ(atlas.Find(U'A', 20), a);
  EXPECT_NE(atlas.Find(U'A', 24), a);
  EXPECT_GT(atlas.dirtyEnd(), atlas.dirtyBegin());
  // The glyph's coverage is in the atlas where its entry says.
  const GlyphBitmap own = font_->Rasterise(U'A', 20);
  ASSERT_EQ(a->shape.width, own.width);
  for (int y = 0; y < own.height; ++y)
    for (int x = 0; x < own.width; ++x)
      ASSERT_EQ(atlas.pixels()[static_cast<std::size_t>(a->y + y) * 64 + a->x + x], own.coverage[y * own.width + x]);
  atlas.MarkUploaded();
  // Big glyphs fill a small atlas; once full it says so, and a cleared one takes glyphs again.
  bool full = false;
  for (char32_t c = U'B'; c <= U'Z' && !full; ++c) full = atlas.Find(c, 40) == nullptr;
  EXPECT_TRUE(full);
  atlas.Clear();
  EXPECT_EQ(atlas.glyphCount(), 0u);
  EXPECT_TRUE(atlas.Find(U'Q', 40));
}

}  // namespace
