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

// Maps an object's local units (origin at its pivot) to screen pixels.
struct Frame {
  Vector2 offset;
  Vector2 scale{1, 1};
  Vector2 Apply(Vector2 p) const { return {offset.x + scale.x * p.x, offset.y + scale.y * p.y}; }
};

struct Placement {
  Rect local;  // in the object's units, relative to its frame's origin
  Frame frame;
};

Placement CanvasPlacement(const Canvas& canvas) {
  float s = canvas.scaleFactor();
  Vector2 size = canvas.size();
  return {{0, 0, size.x, size.y}, {{0, 0}, {s, s}}};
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
  Vector3 ls = o.transform().localScale();
  Frame f;
  f.offset = parent.frame.Apply(pivotAt);
  f.scale = {parent.frame.scale.x * ls.x, parent.frame.scale.y * ls.y};
  return {{-size.x * rt->pivot.x, -size.y * rt->pivot.y, size.x, size.y}, f};
}

Rect ToScreen(const Placement& p) {
  Vector2 a = p.frame.Apply(p.local.min());
  Vector2 b = p.frame.Apply({p.local.xMax(), p.local.yMax()});
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  return {x0, y0, std::abs(b.x - a.x), std::abs(b.y - a.y)};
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
  out.push_back({o, canvas, ToScreen(p), !isRoot && o->GetComponent<RectTransform>() != nullptr});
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
  if (!Place(gameObject(), &p) || p.frame.scale.x == 0 || p.frame.scale.y == 0) return false;
  *local = {(screen.x - p.frame.offset.x) / p.frame.scale.x, (screen.y - p.frame.offset.y) / p.frame.scale.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Rect r;
  return ScreenRect(&r) && r.Contains(screen);
}

Canvas* RootCanvas(const Object& object) {
  Canvas* found = nullptr;
  for (const Object* x = &object; x; x = x->parent())
    if (Canvas* c = x->GetComponent<Canvas>()) found = c;
  return found;
}

std::vector<ScreenItem> LayoutScreen(const Engine& engine) {
  std::vector<Canvas*> roots;
  for (Object* o : engine.AllObjects(false)) {
    Canvas* c = o->GetComponent<Canvas>();
    if (c && c->isActiveAndEnabled() && RootCanvas(*o) == c) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<ScreenItem> out;
  for (Canvas* c : roots) Collect(&c->gameObject(), c, CanvasPlacement(*c), true, out);
  return out;
}

}  // namespace rt
