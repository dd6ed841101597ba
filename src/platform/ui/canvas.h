// Screen layout: canvases that scale with the screen, anchored rectangles, and where every
// widget lies on screen (hit-testing and drawing both read it).
#pragma once
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/rect.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace rt {

// The root of a screen: its children are laid out in canvas units, a reference resolution
// that is scaled to the real screen. Canvases nested in a canvas are plain groups.
class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280, 720};
  bool scaleWithScreenSize = true;  // false: one canvas unit is one pixel
  // 0 scales by the width ratio, 1 by the height ratio, between blends them (logarithmically,
  // so a screen twice as wide and half as high keeps scale 1 at 0.5).
  float matchWidthOrHeight = 0.5f;
  // "MatchWidthOrHeight" (as above), "Expand" (the smaller ratio: the whole reference layout
  // fits on every screen shape, which grows in canvas units along its longer side; the game's
  // canvases use it) or "Shrink" (the larger ratio). Any other word reads as MatchWidthOrHeight.
  std::string screenMatchMode = "MatchWidthOrHeight";
  int sortingOrder = 0;  // canvases with a higher order draw on top (and take presses first)

  float scaleFactor() const;  // screen pixels per canvas unit
  Vector2 size() const;       // the screen in canvas units
  Vector2 CanvasToScreen(Vector2 p) const { return p * scaleFactor(); }
  Vector2 ScreenToCanvas(Vector2 p) const;

  static void Reflect(ClassBuilder<Canvas>& c);
};

// An anchored rectangle on a canvas. The anchors are fractions of the parent's rectangle
// (the canvas for its direct children; an object without a RectTransform passes its parent's
// on); the pivot is a fraction of this rectangle; the anchored position moves the pivot away
// from the anchors' reference point and the size delta is added to the anchors' span. The
// object's local scale (x, y) scales the rectangle about its pivot and its turn about z turns
// it there, with everything under it (a wheel's slots go round with the wheel).
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};

  // The rectangle in its own units, relative to the pivot: the pivot at (0, 0), the lower left
  // corner at minus the pivot's share of the size.
  Rect rect() const;
  // On screen, in pixels, before it is turned (about its centre, by its ScreenItem's angle);
  // false when the object is not on a canvas.
  bool ScreenRect(Rect* out) const;
  Rect ScreenRect() const;  // an empty rectangle when not on a canvas
  // A screen point in this rectangle's units, relative to its pivot; false off canvas.
  bool ScreenToLocal(Vector2 screen, Vector2* local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

  static void Reflect(ClassBuilder<RectTransform>& c);
};

// One object of a screen, as drawn: a canvas or an object under one.
struct ScreenItem {
  Object* object = nullptr;
  Canvas* canvas = nullptr;  // the root canvas it belongs to
  Rect screenRect;           // the rectangle it is laid out in (its own, or inherited), upright
  float angle = 0;           // radians, anticlockwise: how far screenRect is turned about its centre
  bool ownRect = false;      // it has a RectTransform (only those can be touched)

  // Whether a screen point lies on the rectangle as turned.
  bool Contains(Vector2 screen) const;
  // A point given relative to the upright rectangle's centre, on screen.
  Vector2 Turn(Vector2 fromCentre) const;
};

// Every active object on an active root canvas, in drawing order (bottom first): canvases by
// sorting order (scene order among equals), objects depth first, parents under children,
// earlier siblings under later ones.
std::vector<ScreenItem> LayoutScreen(const World& world);
// The root canvas above `object` (or on it), or nullptr.
Canvas* RootCanvas(const Object& object);

}  // namespace rt
