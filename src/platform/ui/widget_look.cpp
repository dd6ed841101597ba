// Describing the screen's widgets to the renderer: what each laid-out widget shows this frame.
#include <algorithm>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace rt {
namespace {

// The button whose look a widget shares: the nearest at or above it on its canvas.
const Button* OwningButton(const Object& o, const Object& canvasObject) {
  // The canvas object is examined before the walk stops, so a button on it still counts but one
  // above it does not.
  for (const Object* x = &o; x; x = x->parent()) {
    if (const Button* b = x->GetComponent<Button>()) return b;
    if (x == &canvasObject) break;
  }
  return nullptr;
}

}  // namespace

// Rebuilds the whole list on each call, one entry per laid-out item in drawing order. Entries
// point at the objects and at their sprite and text members, so they must not be used after those
// objects are gone.
void WidgetService::Describe(ScreenLook& look) const {
  // Cleared before the early return, so an empty screen leaves no widgets from the previous call.
  look.widgets.clear();
  const std::vector<ScreenItem> items = LayoutScreen(engine());
  if (items.empty()) return;

  // The buttons a held pointer or finger is over show pressed.
  std::vector<const Button*> pressed;
  if (const auto* input = engine().GetService<InputService>()) {
    if (input->pointerHeld())
      if (const Button* b = ButtonAt(input->pointerPosition())) pressed.push_back(b);
    // Each finger is tested separately, so several buttons can show pressed at once; a finger that
    // has lifted or been cancelled no longer counts.
    for (const Touch& t : input->touches())
      if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
        if (const Button* b = ButtonAt(t.position)) pressed.push_back(b);
  }
  auto isPressed = [&](const Button* b) { return std::find(pressed.begin(), pressed.end(), b) != pressed.end(); };
  const Object* focus = focused();

  look.widgets.reserve(items.size());
  for (const ScreenItem& item : items) {
    const Object& o = *item.object;
    WidgetLook& w = look.widgets.emplace_back();
    w.key = &o;
    w.rect = item.screenRect;
    w.angle = item.angle;
    w.scale = item.canvas->scaleFactor();
    const Button* owner = OwningButton(o, item.canvas->gameObject());
    // Taken from the owning button, so a label under a button that is not interactable is off
    // along with it.
    w.off = owner && (!owner->interactable || !owner->enabled());
    const Button* own = o.GetComponent<Button>();
    w.button = own && own->enabled();
    // Only the object that carries the button is marked pressed; its children are not.
    w.pressed = own && !w.off && isPressed(own);
    w.focused = &o == focus;
    if (const Image* image = o.GetComponent<Image>(); image && image->enabled()) {
      w.image = true;
      w.imageColor = image->color;
      w.sprite = &image->sprite;
      w.fill = image->fillAmount();
    }
    if (const Scrollbar* bar = o.GetComponent<Scrollbar>(); bar && bar->enabled()) {
      w.scrollbar = true;
      // A scrollbar is off through its own flag or through a button above it.
      w.scrollbarOff = w.off || !bar->interactable;
      w.scrollbarSize = bar->size;
      w.scrollbarValue = bar->value();
    }
    // Empty text leaves w.text unset, as if there were no text component.
    if (const Text* text = o.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
      w.text = &text->text;
      w.fontSize = text->fontSize;
      w.textColor = text->color;
      w.alignment = text->alignmentValue();
    }
  }
}

}  // namespace rt
