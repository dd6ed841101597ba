// Turning the laid-out screens into quads.
#include "platform/render/ui_batch.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace rt::render {
namespace {

// Turns widgets and overlays into a list of quads, four vertices each, in painting order. Build
// has the engine's ScreenLook source fill screen_, and BuildOnce walks it, sending boxes, dials,
// bars and glyphs through Quad into vertices_. Text goes through Layout, which caches laid-out
// blocks in texts_ by key and stamps them with frame_; blocks not asked for during a frame are
// dropped at its end. When a glyph finds no place in the atlas, Build empties the atlas and makes
// the whole list again. The other way in is Begin, then the Add methods, then End.
constexpr float kPi = 3.14159265f;

// What a sprite name draws as: the game ships no sprite images, so each is a shape.
enum class SpriteShape { Plain, Rounded, Disc, Ring };

SpriteShape ShapeOf(const std::string& sprite) {
  if (sprite.empty()) return SpriteShape::Plain;
  std::string s;
  for (char ch : sprite) s += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Tested before the disc words, so a name holding both, such as "KnobRing", draws as a ring.
  if (s.find("ring") != std::string::npos) return SpriteShape::Ring;
  for (const char* round : {"circle", "disc", "dot", "knob", "round"})
    if (s.find(round) != std::string::npos) return SpriteShape::Disc;
  return SpriteShape::Rounded;
}

// A switched-off widget: washed towards grey, darker and half see-through.
Color Greyed(Color c) {
  // Pure red has luma 0.3 and comes out as (0.352, 0.192, 0.192): four fifths of the way to grey,
  // then darkened by a fifth.
  const float luma = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  auto grey = [&](float v) { return (v + (luma - v) * 0.8f) * 0.8f; };
  return {grey(c.r), grey(c.g), grey(c.b), c.a * 0.5f};
}

Color Pressed(Color c) { return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a}; }

// Adding 0.5 rounds to the nearest step, so 0.5 becomes 128; the clamp keeps the cast within a
// byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Sides stop at zero instead of turning negative when the inset eats the whole rectangle.
Rect Inset(const Rect& r, float d) {
  return {r.x + d, r.y + d, std::max(0.0f, r.width - 2 * d), std::max(0.0f, r.height - 2 * d)};
}

bool OnScreen(const Rect& r, int width, int height) {
  return r.width > 0 && r.height > 0 && r.xMax() > 0 && r.yMax() > 0 && r.x < static_cast<float>(width) &&
         r.y < static_cast<float>(height);
}

// Labels are laid out and rasterised at whole pixel sizes (crisp), larger ones as they are.

// Their addresses key the overlays' cached layouts.
char noticeKey, noticeMeasureKey, cornerKey;

}  // namespace

// Without a font there is no atlas, and the text paths draw nothing. The font is kept by pointer,
// so it must outlive the batch's use of it.
UiBatch::UiBatch(const Font* font) : font_(font) {
  if (font_) atlas_ = std::make_unique<GlyphAtlas>(*font_);
}

// Corners come in the order lower left, lower right, upper left, upper right, and the other arrays
// follow it. A colour whose alpha rounds to zero adds no vertices, so callers must not assume that
// the list grew.
void UiBatch::Quad(const float (&corners)[4][2], const float (&local)[4][2], const float (&uv)[4][2],
                   const float (&shape)[4], Color c) {
  const std::uint8_t rgba[4] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
  if (rgba[3] == 0) return;
  for (int i = 0; i < 4; ++i) {
    UiVertex v{corners[i][0],
               corners[i][1],
               uv[i][0],
               uv[i][1],
               local[i][0],
               local[i][1],
               {shape[0], shape[1], shape[2], shape[3]},
               {rgba[0], rgba[1], rgba[2], rgba[3]}};
    vertices_.push_back(v);
  }
}

// Draws the `part` of a box while keeping the outline of the `whole`: local coordinates are
// measured from the whole's centre, so a cut box is cropped, not squeezed. For a box 100 wide
// filled to 0.3, the part is 30 wide and its local x runs from -50 to -20.
void UiBatch::AddBoxPart(const Rect& whole, const Rect& part, float radius, Color c) {
  if (part.width <= 0 || part.height <= 0) return;
  const Vector2 m = whole.center();
  const float x0 = part.x, x1 = part.xMax(), y0 = part.y, y1 = part.yMax();
  const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
  const float local[4][2] = {{x0 - m.x, y0 - m.y}, {x1 - m.x, y0 - m.y}, {x0 - m.x, y1 - m.y}, {x1 - m.x, y1 - m.y}};
  const float uv[4][2] = {};
  radius = std::clamp(radius, 0.0f, std::min(whole.width, whole.height) / 2);
  const float shape[4] = {whole.width / 2, whole.height / 2, radius, static_cast<float>(UiShape::Box)};
  const std::size_t before = vertices_.size();
  Quad(corners, local, uv, shape, c);
  // Pixel centres lie half a pixel inside the drawable, where a box's smoothed edge is solid.
  if (screenW_ > 0 && vertices_.size() > before && radius <= 0 && Byte(c.a) == 255 && x0 <= 0 && y0 <= 0 &&
      x1 >= static_cast<float>(screenW_) && y1 >= static_cast<float>(screenH_)) {
    // Vertices come in fours, so this is the quad's index. A later covering box replaces an
    // earlier one.
    coverQuad_ = before / 4;
    covered_ = true;
  }
}

void UiBatch::AddBox(const Rect& r, float radius, Color c) { AddBoxPart(r, r, radius, c); }

void UiBatch::AddDisc(Vector2 centre, float radius, float innerRadius, Color c) {
  AddDial(centre, radius, innerRadius, 1, c);
}

// A disc, ring or partly filled dial, by `innerRadius` and `fill`. The fill travels in the first
// texture coordinate, the same at all four corners; from 1 upwards the shape becomes a plain Disc.
void UiBatch::AddDial(Vector2 centre, float radius, float innerRadius, float fill, Color c) {
  if (radius <= 0 || fill <= 0) return;
  const float e = radius + 1;  // room for the smoothed edge
  const float corners[4][2] = {{centre.x - e, centre.y - e},
                               {centre.x + e, centre.y - e},
                               {centre.x - e, centre.y + e},
                               {centre.x + e, centre.y + e}};
  const float local[4][2] = {{-e, -e}, {e, -e}, {-e, e}, {e, e}};
  const float f = std::min(fill, 1.0f);
  const float uv[4][2] = {{f, 0}, {f, 0}, {f, 0}, {f, 0}};
  const UiShape kind = fill >= 1 ? UiShape::Disc : UiShape::Dial;
  const float shape[4] = {radius, radius, std::max(0.0f, innerRadius), static_cast<float>(kind)};
  Quad(corners, local, uv, shape, c);
}

// A box with round ends, its radius being half the thickness, laid along any direction. The local
// coordinates stay upright while the corners are turned, and the extra pixel on each side leaves
// room for the smoothed edge. `along` need not have unit length, but a zero vector draws nothing.
void UiBatch::AddBar(Vector2 centre, Vector2 along, float length, float thickness, Color c) {
  const float hl = length / 2 + 1, ht = thickness / 2 + 1;
  const float n = along.magnitude();
  if (n <= 0) return;
  const Vector2 a = along * (1 / n), p{-a.y, a.x};
  const float local[4][2] = {{-hl, -ht}, {hl, -ht}, {-hl, ht}, {hl, ht}};
  float corners[4][2];
  for (int i = 0; i < 4; ++i) {
    corners[i][0] = centre.x + a.x * local[i][0] + p.x * local[i][1];
    corners[i][1] = centre.y + a.y * local[i][0] + p.y * local[i][1];
  }
  const float uv[4][2] = {};
  const float shape[4] = {length / 2, thickness / 2, thickness / 2, static_cast<float>(UiShape::Box)};
  Quad(corners, local, uv, shape, c);
}

// Returns false as soon as the atlas has no entry for a glyph. Quads added before that stay in the
// list, so the caller has to rebuild to get the whole text. Having no atlas or an invisible colour
// counts as success.
bool UiBatch::AddText(const TextBlock& block, float size, Color c) {
  if (!atlas_ || c.a <= 0) return true;
  // Sizes above the atlas's limit are rasterised at the limit and stretched by k: text at twice
  // the limit gets k = 2.
  const int raster = std::clamp(static_cast<int>(std::round(size)), 1, GlyphAtlas::kMaxPixelSize);
  const float k = size / static_cast<float>(raster);
  const float texel = 1.0f / static_cast<float>(atlas_->side());
  for (const PlacedGlyph& g : block.glyphs) {
    const GlyphAtlas::Entry* e = atlas_->Find(g.c, raster);
    if (!e) return false;
    const GlyphBitmap& b = e->shape;
    if (b.width == 0) continue;
    const float x0 = std::round(g.x) + static_cast<float>(b.left) * k, x1 = x0 + static_cast<float>(b.width) * k;
    const float y1 = g.y + static_cast<float>(b.top) * k, y0 = y1 - static_cast<float>(b.height) * k;
    const float u0 = static_cast<float>(e->x) * texel, u1 = static_cast<float>(e->x + b.width) * texel;
    const float v0 = static_cast<float>(e->y) * texel, v1 = static_cast<float>(e->y + b.height) * texel;
    const float corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const float local[4][2] = {};
    // The v coordinates are swapped against y: the bitmap's first row is its top, while screen y
    // points up.
    const float uv[4][2] = {{u0, v1}, {u1, v1}, {u0, v0}, {u1, v0}};
    const float shape[4] = {0, 0, 0, static_cast<float>(UiShape::Glyph)};
    Quad(corners, local, uv, shape, c);
  }
  return true;
}

// Lays the text out again only if an input differs from the cached one. Each label needs a key of
// its own, since two sharing one would overwrite each other's block. The font must be set, which
// callers check first.
const TextBlock& UiBatch::Layout(const void* owner, const std::string& text, float size, const Rect& rect,
                                 TextAlignment alignment, bool wrap) {
  CachedText& e = texts_[owner];
  if (e.frame == 0 || e.text != text || e.size != size || !(e.rect == rect) || e.alignment != alignment ||
      e.wrap != wrap) {
    e.block = LayOutText(*font_, text, size, rect, alignment, wrap);
    e.text = text;
    e.size = size;
    e.rect = rect;
    e.alignment = alignment;
    e.wrap = wrap;
  }
  // Stamped on cache hits too, or the clean-up at the frame's end would drop a block still in use.
  e.frame = frame_;
  return e.block;
}

void UiBatch::Build(Engine& engine, int width, int height, const ScreenOverlays& overlays) {
  ++frame_;
  screen_.widgets.clear();
  if (const auto* source = LookSource<ScreenLook>::Of(&engine)) source->Describe(screen_);
  // BuildOnce clears the vertices itself, so a second run leaves no duplicates, and layouts from
  // the first are reused. It runs again only once: text that overflows even an empty atlas stays
  // incomplete.
  if (!BuildOnce(width, height, overlays)) {
    // The atlas is full of glyphs of earlier screens: start it afresh for this one.
    atlas_->Clear();
    BuildOnce(width, height, overlays);
  }
  std::erase_if(texts_, [&](const auto& kv) { return kv.second.frame != frame_; });
}

void UiBatch::Begin() {
  ++frame_;
  vertices_.clear();
  // A zero screen size switches off the covering-box test in AddBoxPart, so covered_ stays false
  // on this path.
  screenW_ = screenH_ = 0;
  coverQuad_ = 0;
  covered_ = false;
}

// Passes on AddText's result: false means the atlas ran out. Nothing is cleared or retried here,
// unlike in Build.
bool UiBatch::AddLabel(const void* key, const std::string& text, float size, const Rect& rect, TextAlignment alignment,
                       Color c, bool wrap) {
  if (!font_ || text.empty()) return true;
  size = UiTextSize(size);
  return AddText(Layout(key, text, size, rect, alignment, wrap), size, c);
}

void UiBatch::End() {
  std::erase_if(texts_, [&](const auto& kv) { return kv.second.frame != frame_; });
}

// One attempt at the full list; false if some text found no room in the atlas. It carries on after
// such a failure, and starts by resetting what an earlier attempt left.
bool UiBatch::BuildOnce(int width, int height, const ScreenOverlays& overlays) {
  vertices_.clear();
  screenW_ = width;
  screenH_ = height;
  coverQuad_ = 0;
  covered_ = false;
  bool fits = true;
  for (const WidgetLook& item : screen_.widgets) {
    const Rect& r = item.rect;
    const float s = item.scale;
    const bool off = item.off;
    auto look = [&](Color c, bool isButtonGraphic) {
      if (off) return Greyed(c);
      return isButtonGraphic && item.pressed ? Pressed(c) : c;
    };
    // A turned widget may reach as far as its corners from its centre, whichever way it points.
    const float reach = item.angle == 0 ? 0 : std::hypot(r.width, r.height) / 2;
    const bool visible =
        item.angle == 0 ? OnScreen(r, width, height)
                        : OnScreen({r.center().x - reach, r.center().y - reach, 2 * reach, 2 * reach}, width, height);
    // Marks where this widget's quads begin, for the turn at the end of the loop.
    const std::size_t first = vertices_.size();

    if (item.image && visible) {
      const Color c = look(item.imageColor, true);
      const float fill = item.fill;
      const float side = std::min(r.width, r.height);
      const SpriteShape shape = ShapeOf(*item.sprite);
      switch (shape) {
        case SpriteShape::Plain:
        case SpriteShape::Rounded: {
          const float radius = shape == SpriteShape::Plain ? 0 : std::min(side / 2, 12 * s);
          AddBoxPart(r, {r.x, r.y, r.width * fill, r.height}, radius, c);
          break;
        }
        case SpriteShape::Disc: AddDial(r.center(), side / 2, 0, fill, c); break;
        // The hole's radius is 0.43 of the side and the outer one 0.5, so a ring 100 pixels across
        // has a band 7 thick.
        case SpriteShape::Ring: AddDial(r.center(), side / 2, side * 0.43f, fill, c); break;
      }
    } else if (item.button && visible) {
      // A button without an image of its own gets the game's plate: dark glass with a light rim.
      const float radius = std::min(std::min(r.width, r.height) / 2, 10 * s);
      const float rim = std::max(1.0f, 2 * s);
      AddBox(r, radius, look({0.86f, 0.91f, 0.95f, 0.55f}, true));
      // The plate lies over the larger rim box, leaving a border `rim` wide. Pressing picks its
      // own colour here, hence `false`, so that it isn't darkened twice.
      AddBox(Inset(r, rim), radius - rim,
             look(item.pressed ? Color{0.2f, 0.27f, 0.32f, 0.9f} : Color{0.08f, 0.11f, 0.14f, 0.82f}, false));
    }

    if (item.focused && visible) {
      const float t = std::max(2.0f, 3 * s), gap = std::max(2.0f, 3 * s);
      // The bars are centred on this rectangle's edges, so half their thickness is added to the
      // gap. At scale 1, a widget starting at x 100 has its left bar from 94 to 97, three pixels
      // clear.
      const Rect f{r.x - gap - t / 2, r.y - gap - t / 2, r.width + 2 * gap + t, r.height + 2 * gap + t};
      const Color ink{1.0f, 0.8f, 0.25f, 1.0f};
      AddBar({f.center().x, f.y}, {1, 0}, f.width, t, ink);
      AddBar({f.center().x, f.yMax()}, {1, 0}, f.width, t, ink);
      AddBar({f.x, f.center().y}, {0, 1}, f.height, t, ink);
      AddBar({f.xMax(), f.center().y}, {0, 1}, f.height, t, ink);
    }

    if (item.scrollbar && visible) {
      auto barLook = [&](Color c) { return item.scrollbarOff ? Greyed(c) : c; };
      if (!item.image) AddBox(r, std::min(r.width, r.height) / 2, barLook({0, 0, 0, 0.4f}));
      const Rect inner = Inset(r, std::max(1.0f, std::min(3 * s, std::min(r.width, r.height) / 4)));
      // The handle is never narrower than the track is high, unless the track itself is narrower,
      // so it can still be seen and keeps its round ends.
      const float handle =
          std::max(inner.width * mathf::Clamp01(item.scrollbarSize), std::min(inner.height, inner.width));
      // Value 0 puts the handle at the left, 1 at the right: a handle of 50 in a track of 200 at
      // value 0.5 starts 75 in.
      const float x = inner.x + item.scrollbarValue * (inner.width - handle);
      AddBox({x, inner.y, handle, inner.height}, inner.height / 2, barLook({0.94f, 0.96f, 0.98f, 0.95f}));
    }

    if (font_ && item.text) {
      const float size = UiTextSize(item.fontSize * s);
      const TextBlock& block = Layout(item.key, *item.text, size, r, item.alignment, true);
      // AddText stands first in the `&&`, so it still runs after an earlier text has failed.
      fits = AddText(block, size, look(item.textColor, false)) && fits;
    }

    // Its quads were built upright: they turn with it about its centre (the shapes' own
    // coordinates turn with the corners, so discs, rounded boxes and glyphs keep their look).
    if (item.angle != 0)
      for (std::size_t i = first; i < vertices_.size(); ++i) {
        // Turn takes an offset from the centre, and its result is used as the screen position as
        // it stands.
        const Vector2 at = item.Turn({vertices_[i].x - r.center().x, vertices_[i].y - r.center().y});
        vertices_[i].x = at.x;
        vertices_[i].y = at.y;
      }
  }

  // Over every screen: the sizes follow the drawable, as phones' system overlays do.
  const float u = std::clamp(std::min(static_cast<float>(width) / 1280, static_cast<float>(height) / 720), 0.6f, 3.0f);
  if (overlays.spinner) {
    const bool small = overlays.spinnerSmall, inversed = overlays.spinnerInversed;
    // Small and in the bottom-left corner, clear of the aim point and the panels' middles.
    const float radius = (small ? 11.0f : 18.0f) * u;
    // The backing disc's radius is 1.55 times the spinner's, so its edge stays about 6u from the
    // left and bottom sides.
    const float inset = std::round(6 * u) + radius * 1.55f;
    const Vector2 centre{inset, inset};
    const Color ink = inversed ? Color{0.1f, 0.11f, 0.13f, 1} : Color{1, 1, 1, 1};
    const Color back = inversed ? Color{1, 1, 1, 0.45f} : Color{0, 0, 0, 0.45f};
    AddDisc(centre, radius * 1.55f, 0, back);
    constexpr int kBars = 12;
    // One turn a second, the bright bar leading clockwise and the others fading behind it.
    const double turn = overlays.time - std::floor(overlays.time);
    const int head = static_cast<int>(turn * kBars) % kBars;
    const float length = radius * 0.48f, thickness = std::max(2.0f, radius * 0.17f);
    for (int i = 0; i < kBars; ++i) {
      const float angle = 2 * kPi * static_cast<float>(i) / kBars;
      // Sine before cosine makes bar 0 point up and higher indices go clockwise.
      const Vector2 along{std::sin(angle), std::cos(angle)};
      // Adding kBars keeps the remainder from going negative: with head 2, bar 11 is 3 behind.
      // Alpha then falls from 1 at the head to 0.2 at the last bar.
      const int behind = (head - i + kBars) % kBars;
      Color c = ink;
      c.a = 1.0f - 0.8f * static_cast<float>(behind) / (kBars - 1);
      AddBar(centre + along * (radius - length / 2), along, length, thickness, c);
    }
  }

  if (font_ && !overlays.notice.empty() && overlays.noticeAlpha > 0) {
    const float size = UiTextSize(18 * u), pad = 14 * u, margin = 12 * u;
    const float room = std::max(1.0f, static_cast<float>(width) - 2 * (margin + pad));
    // Measured first in a rectangle of no height, just for the width and height that size the
    // banner. The separate key lets both layouts stay cached from frame to frame.
    const TextBlock& measured =
        Layout(&noticeMeasureKey, overlays.notice, size, {0, 0, room, 0}, TextAlignment::UpperLeft, true);
    const float bw = measured.width + 2 * pad, bh = measured.height + pad;
    const Rect banner{std::round((static_cast<float>(width) - bw) / 2),
                      std::round(static_cast<float>(height) - margin - bh), std::round(bw), std::round(bh)};
    AddBox(banner, 8 * u, {0.62f, 0.16f, 0.12f, 0.92f * overlays.noticeAlpha});
    // This rectangle is wider than the widest measured line, so the text needs no more lines than
    // the banner was sized for.
    const TextBlock& block =
        Layout(&noticeKey, overlays.notice, size, Inset(banner, pad / 2 - 1), TextAlignment::MiddleCenter, true);
    fits = AddText(block, size, {1, 1, 1, overlays.noticeAlpha}) && fits;
  }

  if (font_ && !overlays.cornerText.empty()) {
    const float size = UiTextSize(std::max(11.0f, 13 * u)), pad = std::round(4 * u), margin = std::round(6 * u);
    const float textWidth = MeasureLine(*font_, DecodeUtf8(overlays.cornerText), size);
    const float boxH = std::round(font_->LineHeight(size) + pad);
    const Rect box{margin, static_cast<float>(height) - margin - boxH, std::round(textWidth + 2 * pad), boxH};
    AddBox(box, 3 * u, {0, 0, 0, 0.55f});
    // Not wrapped, as the box was sized from the single line's width. The inset rectangle is lower
    // than a line, which middle alignment centres all the same.
    const TextBlock& block =
        Layout(&cornerKey, overlays.cornerText, size, Inset(box, pad), TextAlignment::MiddleLeft, false);
    fits = AddText(block, size, {1, 1, 1, 0.95f}) && fits;
  }
  return fits;
}

// Up to the atlas's limit sizes become whole and at least 1, so AddText draws glyphs unscaled:
// 17.6 gives 18. Larger sizes pass unchanged, since they are stretched anyway.
float UiTextSize(float px) {
  return px <= static_cast<float>(GlyphAtlas::kMaxPixelSize) ? std::max(1.0f, std::round(px)) : px;
}

}  // namespace rt::render
