// The UI font: a TrueType file read with stb_truetype, its metrics at any pixel size and its
// glyphs rasterised to 8-bit coverage bitmaps. No GL: the glyph atlas and the text layout
// use it, and the unit tests measure text with it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/file_reader.h"

namespace rt::render {

// How a text layout measures: advances, kerning and vertical metrics, in pixels at `size`
// pixels per em (the label's font size on screen).
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual float Advance(char32_t c, float size) const = 0;
  virtual float Kerning(char32_t left, char32_t right, float size) const = 0;
  virtual float Ascent(float size) const = 0;   // above the baseline, positive
  virtual float Descent(float size) const = 0;  // below the baseline, positive
  virtual float LineHeight(float size) const = 0;
};

// One glyph's coverage at a whole pixel size: `width` x `height` bytes, top row first;
// (left, top) is its top-left corner from the pen on the baseline, y up.
struct GlyphBitmap {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<std::uint8_t> coverage;
};

class Font final : public TextMetrics {
 public:
  // The font the screens use: DejaVu Sans, shipped in the assets (fonts/, with its licence),
  // so no label depends on a font of the system.
  static constexpr const char* kFileName = "DejaVuSans.ttf";
  static std::filesystem::path UiFontFile(const FileReader& files, const std::filesystem::path& assetsDir);
  // The UI font of `assetsDir`; nullptr, with a message naming the file and what is wrong with it.
  static std::unique_ptr<Font> LoadUiFont(const FileReader& files, const std::filesystem::path& assetsDir,
                                          std::string* error);
  // nullptr, with the reason, when the file cannot be read or is no TrueType font.
  static std::unique_ptr<Font> Load(const FileReader& files, const std::filesystem::path& file, std::string* error);
  ~Font() override;

  float Advance(char32_t c, float size) const override;
  float Kerning(char32_t left, char32_t right, float size) const override;
  float Ascent(float size) const override;
  float Descent(float size) const override;
  float LineHeight(float size) const override;
  bool HasGlyph(char32_t c) const;
  GlyphBitmap Rasterise(char32_t c, int size) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace rt::render
