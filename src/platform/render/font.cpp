// Reading the UI font and rasterising its glyphs with stb_truetype.
#include "platform/render/font.h"

#include <stb_truetype.h>

namespace rt::render {

// Loads a TrueType file into memory and answers text measurements and glyph bitmaps from it
// through stb_truetype. Load fills an Impl once and the Font owns it from then on. The queries
// look characters up through Glyph, except HasGlyph, and turn font units into pixels with
// ScaleFor, where size means pixels per em: with 2048 units per em, size 16 makes an advance of
// 1024 units 8 pixels.
struct Font::Impl {
  std::vector<unsigned char> data;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  float ascent = 0, descent = 0, lineGap = 0;  // font units
  float ScaleFor(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
  int Glyph(char32_t c) const {
    // Index 0 means the font has no such glyph. It is still returned when the replacement mark is
    // missing too.
    int g = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    // A character the font lacks shows as its replacement mark rather than vanishing.
    if (g == 0 && c != 0xFFFD) g = stbtt_FindGlyphIndex(&info, 0xFFFD);
    return g;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
Font::~Font() = default;

std::filesystem::path Font::UiFontFile(const FileReader& files, const std::filesystem::path& assetsDir) {
  return files.PathOf(assetsDir.string(), std::string("fonts/") + kFileName);
}

std::unique_ptr<Font> Font::LoadUiFont(const FileReader& files, const std::filesystem::path& assetsDir,
                                       std::string* error) {
  std::string why;
  if (auto font = Load(files, UiFontFile(files, assetsDir), &why)) return font;
  *error = "the UI font: " + why + " (the game's assets folder ships it; give the game its whole assets folder)";
  return nullptr;
}

std::unique_ptr<Font> Font::Load(const FileReader& files, const std::filesystem::path& file, std::string* error) {
  std::string bytes;
  if (!files.Read(file.string(), &bytes, error)) return nullptr;
  auto impl = std::make_unique<Impl>();
  // The bytes must be in their final place before stbtt_InitFont, which keeps a pointer to them;
  // changing this vector later would leave info dangling.
  impl->data.assign(bytes.begin(), bytes.end());
  // An empty file gets -1 without stb_truetype reading a byte.
  const int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
    *error = file.string() + ": not a TrueType font";
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
  impl->ascent = static_cast<float>(ascent);
  // stb_truetype gives the descent as negative below the baseline; -480 is kept as 480, so
  // LineHeight can simply add.
  impl->descent = static_cast<float>(-descent);
  impl->lineGap = static_cast<float>(gap);
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

float Font::Advance(char32_t c, float size) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&impl_->info, impl_->Glyph(c), &advance, &bearing);
  return static_cast<float>(advance) * impl_->ScaleFor(size);
}

float Font::Kerning(char32_t left, char32_t right, float size) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, impl_->Glyph(left), impl_->Glyph(right))) *
         impl_->ScaleFor(size);
}

float Font::Ascent(float size) const { return impl_->ascent * impl_->ScaleFor(size); }
float Font::Descent(float size) const { return impl_->descent * impl_->ScaleFor(size); }
float Font::LineHeight(float size) const {
  return (impl_->ascent + impl_->descent + impl_->lineGap) * impl_->ScaleFor(size);
}

// Skips Glyph, whose replacement mark would make missing characters look present.
bool Font::HasGlyph(char32_t c) const { return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c)) != 0; }

GlyphBitmap Font::Rasterise(char32_t c, int size) const {
  GlyphBitmap b;
  const float scale = impl_->ScaleFor(static_cast<float>(size));
  const int glyph = impl_->Glyph(c);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
  b.width = x1 - x0;
  b.height = y1 - y0;
  b.left = x0;
  b.top = -y0;  // stb_truetype's y runs down
  // A blank such as a space has an empty box and returns with no coverage.
  if (b.width <= 0 || b.height <= 0) {
    b.width = b.height = 0;
    return b;
  }
  b.coverage.resize(static_cast<std::size_t>(b.width) * b.height);
  stbtt_MakeGlyphBitmap(&impl_->info, b.coverage.data(), b.width, b.height, b.width, scale, scale, glyph);
  return b;
}

}  // namespace rt::render
