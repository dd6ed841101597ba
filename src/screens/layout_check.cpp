// The layout rules of the screens, checked on the laid-out widgets and the ads.
#include "screens/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/adsdk/ad_display.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace screens {
namespace {

using rt::Rect;

// Overlaps thinner than this (pixels) are rounding at a shared edge, not an overlap.
constexpr float kSlack = 1.0f;

struct Widget {
  const rt::Object* object;
  Rect rect;  // a button's rectangle, a label's ink (its laid-out lines)
  Rect box;   // the label's own rectangle
  bool pressable;
  bool turned;       // turned with a wheel: its upright rectangle says little, overlaps are not checked
  bool bar = false;  // a scroll bar: pressable, but dragged along its length (no 48 dp rule)
};

bool Overlap(const Rect& a, const Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
  return w > kSlack && h > kSlack;
}

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
         inner.yMax() <= outer.yMax() + kSlack;
}

bool Nested(const rt::Object* a, const rt::Object* b) {
  for (const rt::Object* p = a; p; p = p->parent())
    if (p == b) return true;
  for (const rt::Object* p = b; p; p = p->parent())
    if (p == a) return true;
  return false;
}

// A declaration on either widget, or on an object above it, lets the pair overlap.
bool Declared(const rt::Object* a, const rt::Object* b) {
  auto allows = [](const rt::Object* from, const rt::Object* other) {
    for (const rt::Object* p = from; p; p = p->parent())
      if (const auto* d = p->GetComponent<rt::LayoutOverlap>())
        for (const rt::Object* q = other; q; q = q->parent())
          if (d->Allows(*q)) return true;
    return false;
  };
  return allows(a, b) || allows(b, a);
}

std::string Describe(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
  return buf;
}

// Invisible text: empty, switched off, or fully see-through.
bool Shows(const rt::Text* t) { return t && t->enabled() && !t->text.empty() && t->color.a > 0.02f; }

}  // namespace

const std::vector<Shape>& CheckedShapes() {
  // Phones are taken at 2.625 px per dp (a 1080-pixel short side is 411 dp, as on common
  // phones); the tablet at 2 (768 dp).
  static const std::vector<Shape> shapes = {
      {"16:9", 1920, 1080, 2.625f}, {"19.5:9", 2340, 1080, 2.625f}, {"20:9", 2400, 1080, 2.625f},
      {"21:9", 2520, 1080, 2.625f}, {"4:3", 2048, 1536, 2.0f},      {"800x600", 800, 600, 0},
      {"1024x768", 1024, 768, 0},   {"1280x720", 1280, 720, 0},     {"1366x768", 1366, 768, 0},
      {"1920x1080", 1920, 1080, 0}, {"2560x1440", 2560, 1440, 0},   {"portrait", 720, 1280, 0},
  };
  return shapes;
}

std::vector<std::string> CheckLayout(rt::World& world, const rt::render::TextMetrics& font, bool touch) {
  std::vector<std::string> problems;
  const Rect screen{0, 0, static_cast<float>(rt::Screen::width()), static_cast<float>(rt::Screen::height())};
  const auto* input = world.GetService<rt::InputService>();
  const float density = input ? input->pixelDensity() : 1.0f;
  const auto* widgets = world.GetService<rt::WidgetService>();
  const bool covered = widgets && widgets->ScreenCovered();

  std::vector<Widget> seen;
  const std::vector<rt::ScreenItem> items = rt::LayoutScreen(world);
  // A widget under a panel drawn later that takes presses and covers it whole (a dialog's
  // backdrop, the loading cover) is neither pressed nor read: it is not checked.
  auto behind = [&](std::size_t k) {
    const Rect& r = items[k].screenRect;
    for (std::size_t m = k + 1; m < items.size(); ++m) {
      const rt::ScreenItem& over = items[m];
      if (!over.ownRect || over.angle != 0 || Nested(over.object, items[k].object)) continue;
      const auto* image = over.object->GetComponent<rt::Image>();
      if (!image || !image->enabled() || !image->raycastTarget || image->color.a < 0.3f) continue;
      if (Inside(r, over.screenRect)) return true;
    }
    return false;
  };
  for (std::size_t k = 0; k < items.size(); ++k) {
    const rt::ScreenItem& item = items[k];
    if (!item.ownRect || behind(k)) continue;
    const rt::Object& o = *item.object;
    const bool turned = item.angle != 0;
    const auto* button = o.GetComponent<rt::Button>();
    const auto* bar = o.GetComponent<rt::Scrollbar>();
    if ((button && button->enabled()) || (bar && bar->enabled()))
      seen.push_back({&o, item.screenRect, item.screenRect, true, turned, bar && !button});
    const auto* text = o.GetComponent<rt::Text>();
    if (!Shows(text)) continue;
    const float size = rt::render::UiTextSize(text->fontSize * item.canvas->scaleFactor());
    const rt::render::TextBlock block =
        rt::render::LayOutText(font, text->text, size, item.screenRect, text->alignmentValue(), true);
    if (block.lines.empty()) continue;
    // The ink: the lines' extent as laid out in the rectangle.
    float x0 = 1e30f, x1 = -1e30f;
    for (const auto& line : block.lines) {
      if (line.width <= 0) continue;
      x0 = std::min(x0, line.x);
      x1 = std::max(x1, line.x + line.width);
    }
    if (x1 < x0) continue;
    const float top = block.lines.front().baseline + font.Ascent(size);
    const float bottom = block.lines.back().baseline - font.Descent(size);
    const Rect ink{x0, bottom, x1 - x0, top - bottom};
    if (!turned && (ink.width > item.screenRect.width + kSlack || ink.height > item.screenRect.height + kSlack))
      problems.push_back("label " + o.path() + " \"" + text->text + "\" is cut by its box: " + Describe(ink) + " in " +
                         Describe(item.screenRect));
    seen.push_back({&o, ink, item.screenRect, false, turned, false});
  }

  for (std::size_t i = 0; i < seen.size(); ++i) {
    const Widget& a = seen[i];
    if (!a.turned && !Inside(a.rect, screen))
      problems.push_back(std::string(a.bar         ? "scroll bar "
                                     : a.pressable ? "button "
                                                   : "label ") +
                         a.object->path() + " leaves the screen: " + Describe(a.rect));
    if (a.pressable && !a.bar && touch && !covered) {
      const float side = std::min(a.rect.width, a.rect.height) / density;
      if (side + 0.5f < kMinTouchDp)
        problems.push_back("button " + a.object->path() + " is " + std::to_string(static_cast<int>(side)) +
                           " dp across, under " + std::to_string(static_cast<int>(kMinTouchDp)));
    }
    if (a.turned) continue;
    for (std::size_t j = i + 1; j < seen.size(); ++j) {
      const Widget& b = seen[j];
      if (b.turned || a.object == b.object) continue;
      // Two labels, two buttons, or a label on a button that is not its own.
      if (!Overlap(a.rect, b.rect) || Nested(a.object, b.object) || Declared(a.object, b.object)) continue;
      const char* kind = a.pressable && b.pressable     ? "buttons"
                         : !a.pressable && !b.pressable ? "labels"
                                                        : "label and button";
      problems.push_back(std::string(kind) + " overlap: " + a.object->path() + " " + Describe(a.rect) + " and " +
                         b.object->path() + " " + Describe(b.rect));
    }
  }

  // A docked ad covers no pressable widget (a full-screen ad covers everything, as it should).
  const rt::AdLook ads = rt::LayOutAds(world, rt::Screen::width(), rt::Screen::height(), density);
  for (const rt::ShownAd& ad : ads.ads) {
    if (ad.fullScreen()) continue;
    if (!Inside(ad.rect, screen)) problems.push_back(std::string(rt::ShownAdTitle(ad.kind)) + " leaves the screen");
    for (const Widget& w : seen)
      if (w.pressable && Overlap(ad.rect, w.rect))
        problems.push_back(std::string(rt::ShownAdTitle(ad.kind)) + " " + Describe(ad.rect) + " covers button " +
                           w.object->path());
  }
  return problems;
}

}  // namespace screens
