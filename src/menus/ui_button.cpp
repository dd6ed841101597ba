// The show-and-hide button.
#include "menus/ui_button.h"

// Turns a press into an event followed by a switch of objects. Enabling finds the object's button,
// or adds one, and subscribes to it; disabling drops that subscription by its token. With
// ManualCall set neither step happens.
void UIButton::Reflect(rt::ClassBuilder<UIButton>& c) {
  c.Field("ManualCall", &UIButton::ManualCall);
  c.Field("ObjectToEnable", &UIButton::ObjectToEnable);
  c.Field("ObjectToDisable", &UIButton::ObjectToDisable);
  c.Field("OnClickEvent", &UIButton::OnClickEvent);
  c.Handler("OnCLick", &UIButton::OnCLick);
}
DINO_COMPONENT(UIButton)

void UIButton::OnEnable() {
  if (ManualCall) return;
  rt::Button* b = button();
  if (!b) b = gameObject().AddComponent<rt::Button>();
  token_ = b->onClick.AddListener([this] { OnCLick(); });
}

void UIButton::OnDisable() {
  if (ManualCall || !token_) return;
  if (rt::Button* b = button()) b->onClick.RemoveListener(token_);
  token_ = 0;
}

void UIButton::OnCLick() {
  // The event comes first, so its listeners run before the objects are switched.
  OnClickEvent.Invoke();
  for (rt::Object* o : ObjectToDisable)
    if (o) o->SetActive(false);
  for (rt::Object* o : ObjectToEnable)
    if (o) o->SetActive(true);
}
