// Buttons, labels, images and scroll bars: their fields and their own rules.
#include "platform/ui/widgets.h"

#include <cmath>

#include "platform/core/log.h"

namespace rt {
namespace {
// alignmentValue() casts a name's index in this table to TextAlignment, so the order must follow
// that enum's values.
constexpr const char* kAlignmentNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                           "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Not-a-number is tested first because every ordered comparison with it is false, so a clamp built
// on comparisons could let it through.
float Clamp01OrZero(float v) { return std::isnan(v) ? 0.0f : mathf::Clamp01(v); }
}  // namespace

void Button::Reflect(ClassBuilder<Button>& c) {
  c.Field("interactable", &Button::interactable);
  c.Field("onClick", &Button::onClick);
}
DINO_COMPONENT(Button)

void LayoutOverlap::Reflect(ClassBuilder<LayoutOverlap>& c) { c.Field("with", &LayoutOverlap::with); }
DINO_COMPONENT(LayoutOverlap)

bool LayoutOverlap::Allows(const Object& other) const {
  // Names must match exactly, case included; an empty list allows nothing.
  for (const std::string& w : with)
    if (w == "*" || w == other.name()) return true;
  return false;
}

void Text::Reflect(ClassBuilder<Text>& c) {
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("color", &Text::color);
  c.Field("alignment", &Text::alignment);
  c.Field("raycastTarget", &Text::raycastTarget);
}
DINO_COMPONENT(Text)

TextAlignment Text::alignmentValue() const {
  // "UpperRight" is found at index 2 and becomes the enumerator with value 2.
  for (std::size_t i = 0; i < std::size(kAlignmentNames); ++i)
    if (alignment == kAlignmentNames[i]) return static_cast<TextAlignment>(i);
  return TextAlignment::MiddleCenter;
}

void Text::Awake() {
  // Only reports: the unknown string stays in the field, and alignmentValue() falls back on each
  // call.
  for (const char* n : kAlignmentNames)
    if (alignment == n) return;
  Log::Warning("text on " + gameObject().path() + ": unknown alignment \"" + alignment +
               "\" (UpperLeft ... LowerRight); MiddleCenter is used");
}

void Image::Reflect(ClassBuilder<Image>& c) {
  c.Field("sprite", &Image::sprite);
  c.Field("color", &Image::color);
  // Bound to the raw member, not to SetFillAmount, so Awake and the getter clamp too.
  c.Field("fillAmount", &Image::fillAmount_);
  c.Field("raycastTarget", &Image::raycastTarget);
  c.Handler("SetFillAmount", &Image::SetFillAmount);  // so a button can set a fill from the scene
}
DINO_COMPONENT(Image)

float Image::fillAmount() const { return Clamp01OrZero(fillAmount_); }
void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01OrZero(amount); }
void Image::Awake() { fillAmount_ = Clamp01OrZero(fillAmount_); }

void Scrollbar::Reflect(ClassBuilder<Scrollbar>& c) {
  c.Field("interactable", &Scrollbar::interactable);
  c.Field("value", &Scrollbar::value_);
  c.Field("size", &Scrollbar::size);
  c.Field("onValueChanged", &Scrollbar::onValueChanged);
  c.Handler("SetValue", &Scrollbar::SetValue);
}
DINO_COMPONENT(Scrollbar)

float Scrollbar::value() const { return Clamp01OrZero(value_); }

void Scrollbar::SetValue(float v) {
  // Both sides of the comparison are clamped: at value 1, SetValue(1.5) stores 1 again and raises
  // nothing. The new value is stored before the event, so listeners read it.
  float before = value();
  value_ = Clamp01OrZero(v);
  if (value_ != before) onValueChanged.Invoke();
}

void Scrollbar::SetValueWithoutNotify(float v) { value_ = Clamp01OrZero(v); }

// Brings a loaded value into range without raising onValueChanged.
void Scrollbar::Awake() { value_ = Clamp01OrZero(value_); }

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (!interactable) return;
  auto* rt = GetComponent<RectTransform>();
  Rect r;
  if (!rt || !rt->ScreenRect(&r)) return;
  // A 200 pixel track with size 0.2 leaves 160 pixels free, so a 40 pixel drag adds 0.25.
  float freeLength = r.width * (1 - mathf::Clamp01(size));
  if (freeLength <= 0) return;  // a handle as wide as the track has nowhere to go
  // The delta is added to the clamped value, so movement past an end is dropped and dragging back
  // responds at once.
  SetValue(value() + e.delta.x / freeLength);
}

Text* FindText(Object& object) { return object.GetComponentInChildren<Text>(true); }

}  // namespace rt
