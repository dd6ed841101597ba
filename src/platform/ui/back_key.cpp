// The back key's choice of the top-most open panel.
#include "platform/ui/back_key.h"
#include "platform/core/engine.h"

#include "platform/ui/canvas.h"

namespace rt {

void BackKey::Reflect(ClassBuilder<BackKey>& c) { c.Field("button", &BackKey::button); }
DINO_COMPONENT(BackKey)

namespace {
int SortingOrderOf(const Object& o) {
  const Canvas* outer = nullptr;
  for (const Object* p = &o; p; p = p->parent())
    if (const Canvas* c = p->GetComponent<Canvas>()) outer = c;  // the root canvas sorts
  return outer ? outer->sortingOrder : 0;
}
}  // namespace

Button* BackKey::Target(Engine& engine) {
  if (const auto* widgets = engine.GetService<WidgetService>(); widgets && widgets->ScreenCovered()) return nullptr;
  const BackKey* top = nullptr;
  int topOrder = 0;
  // Depth first in file order: a later object draws over an earlier one of the same canvas.
  for (Object* o : engine.AllObjects(false)) {
    for (BackKey* k : o->GetComponents<BackKey>()) {
      if (!k->isActiveAndEnabled()) continue;
      const int order = SortingOrderOf(*o);
      if (!top || order >= topOrder) {
        top = k;
        topOrder = order;
      }
    }
  }
  if (!top) return nullptr;
  Button* b = top->button ? top->button : top->gameObject().GetComponent<Button>();
  if (!b || !WidgetService::Pressable(&b->gameObject(), nullptr)) return nullptr;
  return b;
}

bool BackKey::Press(Engine& engine) {
  Button* b = Target(engine);
  if (!b) return false;
  b->onClick.Invoke();
  return true;
}

}  // namespace rt
