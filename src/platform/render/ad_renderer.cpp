// The ads' placeholders: quads built from the ad layout, drawn in one call after the widgets.
#include "platform/render/ad_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace rt::render {
namespace {

// Turns the frame's ad layout into coloured quads and text labels and draws them over the screen.
// Prepare asks the engine's AdLook source for the layout, BuildAdQuads picks a drawing function by
// each ad's kind, and the finished batch is uploaded for Draw to submit. One Painter per build
// carries the batch, the dp-to-pixel scale, the label count and whether the labels fitted. Rects
// are in pixels with y running up, so yMax() is the top edge. Later quads cover earlier ones, so
// the order of the calls is the stacking order.
constexpr Color kBadge{1.0f, 0.76f, 0.18f, 1};
constexpr Color kBadgeInk{0.16f, 0.11f, 0.02f, 1};
constexpr Color kTeal{0.09f, 0.33f, 0.39f, 1};
constexpr Color kTealRim{0.52f, 0.78f, 0.82f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kMist{0.78f, 0.86f, 0.88f, 1};
constexpr Color kCard{0.97f, 0.97f, 0.95f, 1};
constexpr Color kInk{0.1f, 0.13f, 0.15f, 1};
constexpr Color kInkSoft{0.38f, 0.43f, 0.46f, 1};

// The size stops at 0 rather than going negative: a width of 10 with d = 6 gives 0, not -2.
Rect Inset(const Rect& r, float d) {
  return {r.x + d, r.y + d, std::max(0.0f, r.width - 2 * d), std::max(0.0f, r.height - 2 * d)};
}

// Whole seconds left, as a countdown shows them (2.1 s left reads 3).
int Seconds(double left) { return std::max(0, static_cast<int>(std::ceil(left - 1e-6))); }

// Labels are cached by their place in the frame's drawing order.
char labelKeys[64];

class Painter {
 public:
  Painter(UiBatch& batch, float dp) : b_(batch), k_(dp) {}
  float dp(float v) const { return v * k_; }
  void Label(const std::string& text, float sizeDp, const Rect& r, TextAlignment a, Color c) {
    // Only the address serves as the key. From the 64th label of a build on, labels share the last
    // key instead of running past the array.
    const void* key = &labelKeys[std::min<std::size_t>(next_++, sizeof labelKeys - 1)];
    // AddLabel stands left of the && so that it still runs after an earlier label has failed; one
    // failure keeps fits_ false for the whole build.
    fits_ = b_.AddLabel(key, text, dp(sizeDp), r, a, c, false) && fits_;
  }
  // The "Test ad" mark: an amber pill with its bottom-left corner at `at`.
  Rect Badge(Vector2 at) {
    // Rounded to whole pixels: at 1.25 pixels per dp the pill is 70 by 23 (from 22.5).
    const Rect r{std::round(at.x), std::round(at.y), std::round(dp(56)), std::round(dp(18))};
    b_.AddBox(r, r.height / 2, kBadge);
    Label("Test ad", 11, r, TextAlignment::MiddleCenter, kBadgeInk);
    return r;
  }
  UiBatch& batch() { return b_; }
  bool fits() const { return fits_; }

 private:
  UiBatch& b_;
  float k_;
  std::size_t next_ = 0;
  bool fits_ = true;
};

void DrawBanner(Painter& p, const ShownAd& ad) {
  UiBatch& b = p.batch();
  const Rect& r = ad.rect;
  // The border is the rim colour left showing around the inset fill, at least one pixel wide on
  // low densities.
  b.AddBox(r, 0, kTealRim);
  b.AddBox(Inset(r, std::max(1.0f, p.dp(1))), 0, kTeal);
  const Rect badge = p.Badge({r.x + p.dp(8), r.y + (r.height - p.dp(18)) / 2});
  // The text runs from 8 dp after the badge to 8 dp before the right edge. At 1 pixel per dp a
  // 320-wide banner at x = 0 has its badge at 8 to 64, so x = 72 and w = 240.
  const float x = badge.xMax() + p.dp(8), w = std::max(0.0f, r.xMax() - p.dp(8) - x);
  // The network sits at the bottom of the upper half and the placement at the top of the lower
  // half, so the two lines meet around the banner's middle.
  p.Label(ad.network, 13, {x, r.y + r.height / 2, w, r.height / 2 - p.dp(4)}, TextAlignment::LowerLeft, kWhite);
  p.Label(ad.placement, 9, {x, r.y + p.dp(6), w, r.height / 2 - p.dp(6)}, TextAlignment::UpperLeft, kMist);
}

void DrawRectangle(Painter& p, const ShownAd& ad) {
  UiBatch& b = p.batch();
  const Rect& r = ad.rect;
  const float radius = p.dp(6), header = std::round(p.dp(36));
  b.AddBox(r, radius, kTealRim);
  const Rect card = Inset(r, std::max(1.0f, p.dp(1)));
  b.AddBox(card, radius, kCard);
  b.AddBoxPart(card, {card.x, card.yMax() - header, card.width, header}, radius, kTeal);
  const Rect badge = p.Badge({card.x + p.dp(10), card.yMax() - header + (header - p.dp(18)) / 2});
  p.Label(ShownAdTitle(ad.kind), 14, {badge.xMax() + p.dp(10), card.yMax() - header, card.width, header},
          TextAlignment::MiddleLeft, kWhite);
  // A picture's place: sky over a hill, with a sun.
  const Rect art{card.x + p.dp(12), card.y + p.dp(62), card.width - p.dp(24), card.height - header - p.dp(74)};
  // For a 250-high ad at 1 pixel per dp the card is 248 high and the art 248 - 36 - 74 = 138, from
  // 62 to 200 above the card's bottom. That leaves 12 under the header and room below for the two
  // text lines.
  b.AddBox(art, p.dp(4), {0.74f, 0.87f, 0.93f, 1});
  b.AddBoxPart(art, {art.x, art.y, art.width, art.height * 0.38f}, p.dp(4), {0.55f, 0.72f, 0.45f, 1});
  b.AddDisc({art.xMax() - p.dp(38), art.yMax() - p.dp(30)}, p.dp(16), 0, {1.0f, 0.86f, 0.4f, 1});
  p.Label(ad.network, 14, {card.x + p.dp(12), card.y + p.dp(30), card.width - p.dp(24), p.dp(26)},
          TextAlignment::MiddleLeft, kInk);
  p.Label(ad.placement, 9, {card.x + p.dp(12), card.y + p.dp(10), card.width - p.dp(24), p.dp(20)},
          TextAlignment::MiddleLeft, kInkSoft);
}

// The close button: a ring counting down until it may be pressed, then a white disc with a cross.
void DrawClose(Painter& p, const ShownAd& ad) {
  UiBatch& b = p.batch();
  const Rect& r = ad.actionRect;
  const Vector2 c = r.center();
  const float radius = r.width / 2;
  if (ad.actionIn > 0) {
    b.AddDisc(c, radius, 0, {0, 0, 0, 0.55f});
    // The fourth argument is the inner radius: 0 fills the disc, while radius minus a thickness
    // leaves a ring.
    b.AddDisc(c, radius, radius - std::max(1.5f, p.dp(2)), {1, 1, 1, 0.5f});
    p.Label(std::to_string(Seconds(ad.actionIn)), 16, r, TextAlignment::MiddleCenter, kWhite);
    return;
  }
  b.AddDisc(c, radius, 0, kWhite);
  const float arm = radius * 0.9f, thick = std::max(2.0f, p.dp(3));
  b.AddBar(c, {1, 1}, arm, thick, kInk);
  b.AddBar(c, {1, -1}, arm, thick, kInk);
}

void DrawSkip(Painter& p, const ShownAd& ad) {
  UiBatch& b = p.batch();
  const Rect& r = ad.actionRect;
  // The waiting and the ready button fill the same actionRect, so the button does not move when
  // the countdown ends. Seconds rounds up, so half a second left still reads 1.
  if (ad.actionIn > 0) {
    b.AddBox(r, r.height / 2, {0, 0, 0, 0.55f});
    b.AddBox(Inset(r, std::max(1.0f, p.dp(1))), r.height / 2, {0.25f, 0.27f, 0.3f, 0.8f});
    p.Label("Skip in " + std::to_string(Seconds(ad.actionIn)), 15, r, TextAlignment::MiddleCenter, kMist);
    return;
  }
  b.AddBox(r, r.height / 2, kWhite);
  p.Label("Skip \u203A", 16, r, TextAlignment::MiddleCenter, kInk);
}

// Badge, title, network and placement at the top left of a full-screen ad.
void DrawHeading(Painter& p, const ShownAd& ad, Color title, Color soft) {
  const Rect& s = ad.rect;
  // x counts from 0 rather than from the rect's left edge, so the ad is taken to start at the
  // screen's left.
  const float x = p.dp(20), top = s.yMax() - p.dp(20);
  const Rect badge = p.Badge({x, top - p.dp(18)});
  const float w = std::max(0.0f, s.width - x - p.dp(90));
  p.Label(ShownAdTitle(ad.kind), 22, {x, badge.y - p.dp(34), w, p.dp(30)}, TextAlignment::MiddleLeft, title);
  p.Label(ad.network, 14, {x, badge.y - p.dp(56), w, p.dp(20)}, TextAlignment::MiddleLeft, soft);
  p.Label(ad.placement, 11, {x, badge.y - p.dp(74), w, p.dp(18)}, TextAlignment::MiddleLeft, soft);
}

void DrawInterstitial(Painter& p, const ShownAd& ad) {
  UiBatch& b = p.batch();
  const Rect& s = ad.rect;
  b.AddBox(s, 0, {0.04f, 0.06f, 0.08f, 0.97f});
  // The card keeps 24 dp free on each side until it reaches 520 by 300 dp. At 1 pixel per dp a 480
  // by 320 screen gets 432 by 272, and an 800 by 400 one the full 520 by 300 at (140, 50).
  const float w = std::min(s.width - p.dp(48), p.dp(520)), h = std::min(s.height - p.dp(48), p.dp(300));
  const Rect card{std::round((s.width - w) / 2), std::round((s.height - h) / 2), std::round(w), std::round(h)};
  const float header = std::round(p.dp(44));
  b.AddBox(card, p.dp(10), kCard);
  b.AddBoxPart(card, {card.x, card.yMax() - header, card.width, header}, p.dp(10), kTeal);
  const Rect badge = p.Badge({card.x + p.dp(14), card.yMax() - header + (header - p.dp(18)) / 2});
  p.Label(ShownAdTitle(ad.kind), 18, {badge.xMax() + p.dp(12), card.yMax() - header, card.width, header},
          TextAlignment::MiddleLeft, kWhite);
  const Rect body{card.x + p.dp(20), card.y + p.dp(16), card.width - p.dp(40), card.height - header - p.dp(32)};
  p.Label(ad.network, 24, {body.x, body.y + body.height * 0.55f, body.width, body.height * 0.3f},
          TextAlignment::MiddleCenter, kInk);
  p.Label(ad.placement, 12, {body.x, body.y + body.height * 0.35f, body.width, body.height * 0.2f},
          TextAlignment::MiddleCenter, kInkSoft);
  // Tests the same actionIn as DrawClose, so the sentence and the button change in the same frame.
  p.Label(ad.actionIn > 0 ? "You can close this ad in " + std::to_string(Seconds(ad.actionIn)) + " s"
                          : "Close it with the button at the top right",
          13, {body.x, body.y, body.width, body.height * 0.25f}, TextAlignment::MiddleCenter, kInkSoft);
  DrawClose(p, ad);
}

void DrawVideo(Painter& p, const ShownAd& ad) {
  UiBatch& b = p.batch();
  const Rect& s = ad.rect;
  // The picture: a dusk sky in bands over the setting sun and dark hills, a play mark in the middle.
  const float horizon = std::round(s.height * 0.36f);
  constexpr int kBands = 48;
  const Color top{0.07f, 0.11f, 0.23f, 1}, low{0.67f, 0.4f, 0.36f, 1};
  for (int i = 0; i < kBands; ++i) {
    // t runs from 0 at the horizon to 1 in the top band; dividing by kBands - 1 lets that last
    // band reach the top colour.
    const float t = static_cast<float>(i) / (kBands - 1), y0 = horizon + (s.height - horizon) * i / kBands;
    const float y1 = horizon + (s.height - horizon) * (i + 1) / kBands;
    const float e = t * t;  // the glow hugs the horizon
    // Both edges are rounded before subtracting, so neighbouring bands share an edge with no gap
    // or overlap. With a height of 720 the horizon is 259; band 0 ends at 268.6, rounded to 269,
    // where band 1 starts.
    b.AddBox({0, std::round(y0), s.width, std::round(y1) - std::round(y0)}, 0,
             {low.r + (top.r - low.r) * std::sqrt(e), low.g + (top.g - low.g) * std::sqrt(e),
              low.b + (top.b - low.b) * std::sqrt(e), 1});
  }
  // The sun reaches 0.05 of the height below the horizon. It must come before the hills and the
  // ground box, which hide that part and leave it setting.
  b.AddDisc({s.width * 0.7f, horizon + s.height * 0.02f}, s.height * 0.07f, 0, {1.0f, 0.8f, 0.5f, 1});
  const Color hill{0.09f, 0.12f, 0.11f, 1};
  // The centres lie far below the horizon, so only the crests show: 0.68 - 0.55 = 0.13 of the
  // height above it here, 0.08 for the next hill.
  b.AddDisc({s.width * 0.18f, horizon - s.height * 0.55f}, s.height * 0.68f, 0, hill);
  b.AddDisc({s.width * 0.9f, horizon - s.height * 0.5f}, s.height * 0.58f, 0, hill);
  b.AddBox({0, 0, s.width, horizon}, 0, {0.06f, 0.08f, 0.07f, 1});
  const Vector2 mid = s.center();
  const float play = std::min(s.width, s.height) * 0.12f;
  b.AddDisc(mid, play, play - std::max(2.0f, p.dp(3)), {1, 1, 1, 0.55f});
  p.Label("\u25B6", 30, {mid.x - play + p.dp(3), mid.y - play, 2 * play, 2 * play}, TextAlignment::MiddleCenter,
          {1, 1, 1, 0.75f});
  DrawHeading(p, ad, kWhite, kMist);

  // The countdown at the top right: a ring that fills as it plays, the seconds left inside.
  const float radius = p.dp(kAdCloseButtonDp / 2);
  const Vector2 c{s.xMax() - p.dp(kAdButtonMarginDp) - radius, s.yMax() - p.dp(kAdButtonMarginDp) - radius};
  b.AddDisc(c, radius, 0, {0, 0, 0, 0.6f});
  b.AddDial(c, radius, radius - std::max(2.0f, p.dp(3)), static_cast<float>(ad.progress), kBadge);
  p.Label(std::to_string(Seconds(ad.timeLeft)), 16, {c.x - radius, c.y - radius, 2 * radius, 2 * radius},
          TextAlignment::MiddleCenter, kWhite);
  // Stands one button margin above the progress bar and counts the same timeLeft as the ring, so
  // the two numbers agree.
  if (ad.rewarded)
    p.Label("Reward in " + std::to_string(Seconds(ad.timeLeft)) + " s", 14,
            {p.dp(20), p.dp(kAdProgressDp + kAdButtonMarginDp), s.width / 2, p.dp(kAdSkipHeightDp)},
            TextAlignment::MiddleLeft, kBadge);

  const float bar = std::max(2.0f, std::round(p.dp(kAdProgressDp)));
  // The faint track spans the full width and the played part goes over it: progress 0.25 on a
  // 1280-wide screen fills 320 pixels.
  b.AddBox({0, 0, s.width, bar}, 0, {1, 1, 1, 0.25f});
  b.AddBox({0, 0, std::round(s.width * static_cast<float>(ad.progress)), bar}, 0, kBadge);
  if (ad.action == AdAction::Skip) DrawSkip(p, ad);
}

}  // namespace

bool BuildAdQuads(UiBatch& batch, const AdLook& layout) {
  // A fresh Painter restarts the label count, so an unchanged layout gives each label the same key
  // in the next frame.
  Painter p(batch, layout.dp);
  for (const ShownAd& ad : layout.ads) {
    switch (ad.kind) {
      case ShownAdKind::Banner: DrawBanner(p, ad); break;
      case ShownAdKind::Rect: DrawRectangle(p, ad); break;
      case ShownAdKind::Interstitial: DrawInterstitial(p, ad); break;
      case ShownAdKind::Rewarded:
      case ShownAdKind::Video:
      case ShownAdKind::RewardedVideo: DrawVideo(p, ad); break;
    }
  }
  return p.fits();
}

AdRenderer::AdRenderer(RenderService& service) : drawer_(service) {}

AdRenderer::~AdRenderer() = default;

void AdRenderer::Prepare(Engine& engine, const FrameView& /*view*/) {
  // As the ad display lays them out on the input service's screen (the drawable's game area,
  // at the density the window gives): the same rectangles it hit-tests.
  layout_.ads.clear();
  // Without a source the ad list stays empty, and the empty batch uploaded below replaces the last
  // frame's ads.
  if (const auto* source = LookSource<AdLook>::Of(&engine)) source->Describe(layout_);
  UiBatch& batch = drawer_.batch();
  batch.Begin();
  // Clearing the atlas invalidates the glyph places already used by this batch, so the batch is
  // begun again too. The rebuild happens only once, so a frame whose labels can never fit does not
  // loop.
  if (!BuildAdQuads(batch, layout_) && batch.atlas()) {
    batch.atlas()->Clear();
    batch.Begin();
    BuildAdQuads(batch, layout_);
  }
  batch.End();
  drawer_.Upload();
}

void AdRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass == Pass::Overlay) drawer_.Draw(view);
}

DINO_RENDERER(AdRenderer, 950)  // after the screen's widgets (900), over them

}  // namespace rt::render
