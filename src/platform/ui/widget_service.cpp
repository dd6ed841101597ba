// The dispatch of presses: queued presses, then this frame's touches and mouse, hit-tested
// against the screens in drawing order.
#include "platform/core/missing_service.h"
#include "platform/input/input.h"
#include "platform/ui/back_key.h"
#include "platform/ui/widgets.h"

namespace rt {

DINO_SERVICE(WidgetService, 20)  // after the input service, which gathers this frame's contacts

namespace {

bool TakesPresses(const Object& o) {
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    Component* p = c.get();
    if (auto* img = dynamic_cast<Image*>(p); img && img->raycastTarget) return true;
    if (auto* txt = dynamic_cast<Text*>(p); txt && txt->raycastTarget) return true;
    if (dynamic_cast<Button*>(p) || dynamic_cast<PointerHandler*>(p)) return true;
  }
  return false;
}

std::vector<PointerHandler*> HandlersOn(const Object& o) {
  std::vector<PointerHandler*> out;
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
  return out;
}

Object* HandlerAbove(Object* o) {
  for (; o; o = o->parent())
    if (!HandlersOn(*o).empty()) return o;
  return nullptr;
}

Button* ButtonAbove(Object* o) {
  for (; o; o = o->parent())
    for (Button* b : o->GetComponents<Button>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

bool WidgetService::Pressable(const Object* object, std::string* error) {
  auto fail = [&](const std::string& w) {
    if (error) *error = w;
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

bool WidgetService::QueuePress(Object* object, std::string* error) {
  if (!Pressable(object, error)) return false;
  pending_.push_back(object->id());
  return true;
}

bool WidgetService::Covered(Vector2 screen) const {
  auto cover = cover_.lock();
  return cover && cover->Covers(screen);
}

bool WidgetService::ScreenCovered() const {
  auto cover = cover_.lock();
  return cover && cover->CoversAll();
}

Object* WidgetService::HitTest(Vector2 screen) const {
  if (Covered(screen)) return nullptr;
  std::vector<ScreenItem> items = LayoutScreen(engine());
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->ownRect && it->Contains(screen) && TakesPresses(*it->object)) return it->object;
  return nullptr;
}

Button* WidgetService::ButtonAt(Vector2 screen) const { return ButtonAbove(HitTest(screen)); }

void WidgetService::OnFrameStart() {
  auto presses = std::move(pending_);
  pending_.clear();
  for (unsigned long long id : presses) {
    Object* o = engine().FindById(id);
    // The panel may have been hidden since the touch: then the press reaches nothing.
    if (!Pressable(o, nullptr)) continue;
    o->GetComponent<Button>()->onClick.Invoke();
  }
  Dispatch();
  // Esc (the phone's Back arrives as Esc too) closes a full-screen ad that may be closed, or
  // presses the top-most open panel's back button.
  if (InputService* input = engine().GetService<InputService>(); input && input->GetKeyDown(Key::Escape)) {
    if (auto cover = cover_.lock(); cover && cover->CoversAll()) cover->OnBack();
    else BackKey::Press(engine());
  }
}

void WidgetService::Dispatch() {
  InputService* input = engine().GetService<InputService>();
  if (!input) return ReportMissingService(&engine(), "InputService", "input reads as nothing (no touches, keys or axes)");
  // A copy, so that nothing a handler does to the input service can disturb the walk.
  const std::vector<Contact> contacts = input->contacts();
  auto live = [this](unsigned long long id) -> Object* {
    Object* o = id ? engine().FindById(id) : nullptr;
    return o && o->activeInHierarchy() && !o->destroyed() ? o : nullptr;
  };
  for (const Contact& c : contacts) {
    PointerEventData e{c.id, c.position, c.delta, c.position};
    switch (c.phase) {
      case TouchPhase::Began: {
        if (auto cover = cover_.lock(); cover && cover->Covers(c.position)) {
          presses_[c.id] = {0, 0, c.position, true};
          cover->OnCoverDown(c.id, c.position);
          break;
        }
        // Hit-tested one by one: a handler of an earlier finger may have changed the screen.
        Object* hit = HitTest(c.position);
        Object* handler = HandlerAbove(hit);
        Button* button = ButtonAbove(hit);
        presses_[c.id] = {handler ? handler->id() : 0, button ? button->gameObject().id() : 0, c.position};
        if (handler)
          for (PointerHandler* h : HandlersOn(*handler)) h->OnPointerDown(e);
        break;
      }
      case TouchPhase::Moved: {
        auto it = presses_.find(c.id);
        if (it == presses_.end()) break;
        e.pressPosition = it->second.pressPosition;
        if (Object* o = live(it->second.handler))
          for (PointerHandler* h : HandlersOn(*o)) h->OnDrag(e);
        break;
      }
      case TouchPhase::Stationary:
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        auto it = presses_.find(c.id);
        if (it == presses_.end()) break;
        Press p = it->second;
        presses_.erase(it);
        if (p.covered) {
          if (auto cover = cover_.lock()) cover->OnCoverUp(c.id, c.position, c.phase == TouchPhase::Canceled);
          break;
        }
        e.pressPosition = p.pressPosition;
        if (Object* o = live(p.handler))
          for (PointerHandler* h : HandlersOn(*o)) h->OnPointerUp(e);
        if (c.phase == TouchPhase::Canceled || !p.button) break;
        // A press is a finger that lifts over the button it went down on.
        Button* under = ButtonAt(c.position);
        if (under && under->gameObject().id() == p.button && Pressable(&under->gameObject(), nullptr))
          under->onClick.Invoke();
        break;
      }
    }
  }
}

}  // namespace rt
