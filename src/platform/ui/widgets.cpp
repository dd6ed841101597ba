// Buttons, labels and the dispatch of presses.
#include "platform/ui/widgets.h"

namespace rt {

void Button::Reflect(ClassBuilder<Button>& c) {
  c.Field("interactable", &Button::interactable);
  c.Field("onClick", &Button::onClick);
}
DINO_COMPONENT(Button)

void Text::Reflect(ClassBuilder<Text>& c) {
  c.Field("text", &Text::text);
  c.Field("fontSize", &Text::fontSize);
  c.Field("color", &Text::color);
}
DINO_COMPONENT(Text)

DINO_SERVICE(WidgetService, 20)

bool WidgetService::Pressable(const Object* object, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (!object) return fail("no such object");
  if (!object->activeInHierarchy()) return fail(object->path() + " is not active");
  Button* b = object->GetComponent<Button>();
  if (!b) return fail(object->path() + " has no button");
  if (!b->enabled()) return fail("the button on " + object->path() + " is switched off");
  if (!b->interactable) return fail("the button on " + object->path() + " is not pressable");
  return true;
}

bool WidgetService::QueuePress(Object* object, std::string* why) {
  if (!Pressable(object, why)) return false;
  pending_.push_back(object->id());
  return true;
}

void WidgetService::OnFrameStart() {
  auto presses = std::move(pending_);
  pending_.clear();
  for (unsigned long long id : presses) {
    Object* o = Engine::Current().FindById(id);
    // The panel may have been hidden since the touch: then the press reaches nothing.
    if (!Pressable(o, nullptr)) continue;
    o->GetComponent<Button>()->onClick.Invoke();
  }
}

Text* FindText(Object& object) { return object.GetComponentInChildren<Text>(true); }

}  // namespace rt
