// Canvas scaling, anchored rectangles and the layout of every screen.
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"

namespace rt {

void Canvas::Reflect(ClassBuilder<Canvas>& c) {
  c.Field("referenceResolution", &Canvas::referenceResolution);
  c.Field("scaleWithScreenSize", &Canvas::scaleWithScreenSize);
  c.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
  c.Field("screenMatchMode", &Canvas::screenMatchMode);
  c.Field("sortingOrder", &Canvas::sortingOrder);
}
DINO_COMPONENT(Canvas)

void RectTransform::Reflect(ClassBuilder<RectTransform>& c) {
  c.Field("anchorMin", &RectTransform::anchorMin);
  c.Field("anchorMax", &RectTransform::anchorMax);
  c.Field("pivot", &RectTransform::pivot);
  c.Field("anchoredPosition", &RectTransform::anchoredPosition);
  c.Field("sizeDelta", &RectTransform::sizeDelta);
}
DINO_COMPONENT(RectTransform)

float Canvas::scaleFactor() const {
  if (!scaleWithScreenSize) return 1;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // A reference of zero or less cannot scale; the canvas then works in pixels.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  float logW = std::log2(w / referenceResolution.x);
  float logH = std::log2(h / referenceResolution.y);
  if (screenMatchMode == "Expand") return std::exp2(std::min(logW, logH));
  if (screenMatchMode == "Shrink") return std::exp2(std::max(logW, logH));
  return std::exp2(logW + (logH - logW) * mathf::Clamp01(matchWidthOrHeight));
}

Vector2 Canvas::size() const {
  float s = scaleFactor();
  return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 p) const {
  float s = scaleFactor();
  return {p.x / s, p.y / s};
}

namespace {

// Maps an object's local units (origin at its pivot) to screen pixels: a linear part (the
// scales and turns of the chain, columns x and y) and the pivot's place on screen.
struct Frame {
  Vector2 offset;
  Vector2 xAxis{1, 0};
  Vector2 yAxis{0, 1};
  float angle = 0;  // radians: the turns of the chain added up
  Vector2 Apply(Vector2 p) const { return offset + Linear(p); }
  Vector2 Linear(Vector2 p) const { return {xAxis.x * p.x + yAxis.x * p.y, xAxis.y * p.x + yAxis.y * p.y}; }
  // The local point at a screen point; false when the frame has no area (a zero scale).
  bool Invert(Vector2 screen, Vector2* local) const {
    const float det = xAxis.x * yAxis.y - yAxis.x * xAxis.y;
    if (det == 0) return false;
    const Vector2 d = screen - offset;
    *local = {(yAxis.y * d.x - yAxis.x * d.y) / det, (xAxis.x * d.y - xAxis.y * d.x) / det};
    return true;
  }
};

struct Placement {
  Rect local;  // in the object's units, relative to its frame's origin
  Frame frame;
};

// The turn, in radians, that a linear map's axes show on screen: the x axis's direction, or
// for a mirrored map (a negative scale, a card turned past edge-on) the y axis's, so a mirror
// alone turns nothing.
float TurnOf(Vector2 x, Vector2 y) {
  if (x.x * y.y - y.x * x.y > 0) return std::atan2(x.y, x.x);
  if (y.x == 0 && y.y == 0) return 0;
  return std::atan2(-y.x, y.y);
}

Placement CanvasPlacement(const Canvas& canvas) {
  float s = canvas.scaleFactor();
  Vector2 size = canvas.size();
  Frame f;
  f.xAxis = {s, 0};
  f.yAxis = {0, s};
  return {{0, 0, size.x, size.y}, f};
}

// The placement of `o` inside its parent's placement.
Placement ChildPlacement(const Object& o, const Placement& parent) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return parent;
  const Rect& pr = parent.local;
  Vector2 aMin{pr.x + rt->anchorMin.x * pr.width, pr.y + rt->anchorMin.y * pr.height};
  Vector2 aMax{pr.x + rt->anchorMax.x * pr.width, pr.y + rt->anchorMax.y * pr.height};
  Vector2 span = aMax - aMin;
  Vector2 pivotAt{aMin.x + span.x * rt->pivot.x + rt->anchoredPosition.x,
                  aMin.y + span.y * rt->pivot.y + rt->anchoredPosition.y};
  Vector2 size = span + rt->sizeDelta;
  const Vector3 ls = o.transform().localScale();
  // Scaled first, then turned (the rotation's axes as seen from the front: a turn about z
  // turns the rectangle, one about x or y narrows it), then into the parent's frame.
  Vector2 x{ls.x, 0}, y{0, ls.y};
  float turn = 0;
  const Quaternion q = o.transform().localRotation();
  if (q.x != 0 || q.y != 0 || q.z != 0) {
    const Vector3 rx = q * Vector3::right(), ry = q * Vector3::up();
    x = {rx.x * ls.x, rx.y * ls.x};
    y = {ry.x * ls.y, ry.y * ls.y};
    turn = TurnOf(x, y);
  }
  Frame f;
  f.offset = parent.frame.Apply(pivotAt);
  f.xAxis = parent.frame.Linear(x);
  f.yAxis = parent.frame.Linear(y);
  f.angle = parent.frame.angle + turn;
  return {{-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y}, f};
}

// The rectangle upright about its centre on screen; a mirrored side still has its size.
Rect ToScreen(const Placement& p) {
  if (p.frame.angle == 0) {
    // Unturned, the corners map straight: exact for the rectangles most screens are made of.
    const Vector2 a = p.frame.Apply(p.local.min()), b = p.frame.Apply({p.local.xMax(), p.local.yMax()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
  }
  const Vector2 centre = p.frame.Apply(p.local.center());
  const float w = std::abs(p.local.width) * p.frame.xAxis.magnitude();
  const float h = std::abs(p.local.height) * p.frame.yAxis.magnitude();
  return {centre.x - w / 2, centre.y - h / 2, w, h};
}

// The placement of `o` from its root canvas down; false when it is on no canvas.
bool Place(const Object& o, Placement* out) {
  std::vector<const Object*> chain;
  for (const Object* x = &o; x; x = x->parent()) chain.push_back(x);
  std::size_t root = chain.size();
  for (std::size_t i = chain.size(); i-- > 0;)
    if (chain[i]->GetComponent<Canvas>()) {
      root = i;
      break;
    }
  if (root == chain.size()) return false;
  Placement p = CanvasPlacement(*chain[root]->GetComponent<Canvas>());
  for (std::size_t i = root; i-- > 0;) p = ChildPlacement(*chain[i], p);
  *out = p;
  return true;
}

void Collect(Object* o, Canvas* canvas, const Placement& parent, bool isRoot, std::vector<ScreenItem>& out) {
  if (!o->activeInHierarchy() || o->destroyed()) return;
  Placement p = isRoot ? parent : ChildPlacement(*o, parent);
  out.push_back({o, canvas, ToScreen(p), p.frame.angle, !isRoot && o->GetComponent<RectTransform>() != nullptr});
  for (Object* c : o->children()) Collect(c, canvas, p, false, out);
}

}  // namespace

Rect RectTransform::rect() const {
  // The anchors' span comes from the parent, so the size is known only on a canvas.
  Placement p;
  if (Place(gameObject(), &p)) return p.local;
  return {-sizeDelta.x * pivot.x, -sizeDelta.y * pivot.y, sizeDelta.x, sizeDelta.y};
}

bool RectTransform::ScreenRect(Rect* out) const {
  Placement p;
  if (!Place(gameObject(), &p)) return false;
  *out = ToScreen(p);
  return true;
}

Rect RectTransform::ScreenRect() const {
  Rect r;
  ScreenRect(&r);
  return r;
}

bool RectTransform::ScreenToLocal(Vector2 screen, Vector2* local) const {
  Placement p;
  return Place(gameObject(), &p) && p.frame.Invert(screen, local);
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Placement p;
  if (!Place(gameObject(), &p)) return false;
  ScreenItem item;
  item.screenRect = ToScreen(p);
  item.angle = p.frame.angle;
  return item.Contains(screen);
}

Vector2 ScreenItem::Turn(Vector2 fromCentre) const {
  const Vector2 m = screenRect.center();
  if (angle == 0) return m + fromCentre;
  const float c = std::cos(angle), s = std::sin(angle);
  return {m.x + c * fromCentre.x - s * fromCentre.y, m.y + s * fromCentre.x + c * fromCentre.y};
}

bool ScreenItem::Contains(Vector2 screen) const {
  if (angle == 0) return screenRect.Contains(screen);
  // Turned back about the centre, the point meets the upright rectangle.
  const Vector2 m = screenRect.center(), d = screen - m;
  const float c = std::cos(angle), s = std::sin(angle);
  return screenRect.Contains({m.x + c * d.x + s * d.y, m.y - s * d.x + c * d.y});
}

Canvas* RootCanvas(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* x = &object; x; x = x->parent())
    if (Canvas* c = x->GetComponent<Canvas>()) found = c;
  return found;
}

std::vector<ScreenItem> LayoutScreen(const World& world) {
  std::vector<Canvas*> roots;
  for (Object* o : world.AllObjects(false)) {
    Canvas* c = o->GetComponent<Canvas>();
    if (c && c->isActiveAndEnabled() && RootCanvas(*o) == c) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<ScreenItem> out;
  for (Canvas* c : roots) Collect(&c->gameObject(), c, CanvasPlacement(*c), true, out);
  return out;
}

}  // namespace rt
