// The screen's quads for one frame, built on the CPU from the widget layout: panels, images
// (with their fill), buttons in their normal, pressed and switched-off looks, scroll bars,
// labels, and then what the game draws over every screen (the activity spinner, the notice
// of a store that cannot save, a corner line such as the frame time). The UI renderer
// uploads them and draws them in one call; no GL here, so a benchmark can build them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/look/screen_look.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/text_layout.h"

namespace rt::render {

// One corner of a quad. `local` is the point relative to the shape's centre in pixels and
// `shape` says what is drawn there: (half width, half height, corner radius, kind).
struct UiVertex {
  float x, y;
  float u, v;
  float localX, localY;
  float shape[4];
  std::uint8_t color[4];
};

// Shape kinds, each drawn by its own fragment shader (assets/shaders/ui_box.frag, ui_glyph,
// ui_disc, ui_dial).
enum class UiShape { Box = 0, Glyph = 1, Disc = 2, Dial = 3 };

// What is drawn over every screen this frame.
struct ScreenOverlays {
  bool spinner = false;
  bool spinnerSmall = false, spinnerInversed = false;  // large and light on dark unless set
  double time = 0;                                     // unscaled seconds: turns the spinner
  std::string notice;                                  // a banner at the top ("" for none)
  float noticeAlpha = 1;
  std::string cornerText;  // small, at the top-left ("" for none)
};

// The pixel size a label of `px` pixels per em is drawn at: whole pixels while the atlas holds
// them, so glyphs stay crisp.
float UiTextSize(float px);

class UiBatch {
 public:
  // Without a font the shapes are drawn and the labels are not.
  explicit UiBatch(const Font* font);

  // This frame's quads for `engine`'s screens on a `width` x `height` drawable.
  void Build(Engine& engine, int width, int height, const ScreenOverlays& overlays);
  const std::vector<UiVertex>& vertices() const { return vertices_; }
  std::size_t quadCount() const { return vertices_.size() / 4; }
  // The last quad of this frame's screens that hides the whole drawable (a plain, unrounded
  // rectangle at full alpha over all of it, such as a loading screen): nothing drawn before it
  // shows, neither the world nor earlier quads. 0 and false when nothing covers the screen.
  std::size_t firstVisibleQuad() const { return coverQuad_; }
  bool coversScreen() const { return covered_; }
  GlyphAtlas* atlas() { return atlas_.get(); }

  // The primitives, in screen pixels (y up).
  void AddBox(const Rect& r, float radius, Color c);
  void AddBoxPart(const Rect& whole, const Rect& part, float radius, Color c);  // `part` of a box
  void AddDisc(Vector2 centre, float radius, float innerRadius, Color c);
  // A disc (or ring) drawn clockwise from the top to `fill` of a turn.
  void AddDial(Vector2 centre, float radius, float innerRadius, float fill, Color c);
  void AddBar(Vector2 centre, Vector2 along, float length, float thickness, Color c);  // a rotated capsule
  // False when the atlas ran full (the caller clears it and builds again).
  bool AddText(const TextBlock& block, float size, Color c);

  // For a drawer of its own beside the screens (the ads): starts this frame's quads, adds
  // labels laid out in a rectangle (each layout kept under `key` while it is used every frame)
  // and ends the frame. AddLabel is false when the atlas ran full, as AddText.
  void Begin();
  bool AddLabel(const void* key, const std::string& text, float size, const Rect& rect, TextAlignment alignment,
                Color c, bool wrap = true);
  void End();
  const Font* font() const { return font_; }

 private:
  struct CachedText {
    std::string text;
    float size = 0;
    Rect rect;
    TextAlignment alignment{};
    bool wrap = true;
    TextBlock block;
    std::uint64_t frame = 0;
  };
  bool BuildOnce(int width, int height, const ScreenOverlays& overlays);
  const TextBlock& Layout(const void* owner, const std::string& text, float size, const Rect& rect,
                          TextAlignment alignment, bool wrap);
  void Quad(const float (&corners)[4][2], const float (&local)[4][2], const float (&uv)[4][2], const float (&shape)[4],
            Color c);

  const Font* font_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::vector<UiVertex> vertices_;
  int screenW_ = 0, screenH_ = 0;  // the drawable of Build (0: a batch that covers nothing)
  std::size_t coverQuad_ = 0;
  bool covered_ = false;
  std::unordered_map<const void*, CachedText> texts_;  // by the label (or overlay) laid out
  std::uint64_t frame_ = 0;
  ScreenLook screen_;  // this frame's, as the widget service describes it
};

}  // namespace rt::render
