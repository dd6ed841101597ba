// The dispatch of presses: queued presses, then this frame's touches and mouse, hit-tested
// against the screens in drawing order.
#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/missing_service.h"
#include "platform/input/input.h"
#include "platform/ui/back_key.h"
#include "platform/ui/widgets.h"

namespace rt {

// Turns each frame's input into button clicks and pointer handler calls. OnFrameStart delivers
// queued presses first, then moves the gamepad focus, dispatches contacts and handles Back last.
// Each of these can change the screen for the next, so every route tests Pressable again right
// before it invokes a click. Queued presses, held contacts and the focus are kept as object ids
// and looked up when needed, so an object that has gone is simply not found.
DINO_SERVICE(WidgetService)

Engine& WidgetService::engine() const { return engine_ ? *engine_ : Engine::Current(); }

namespace {

// A button takes presses even when it is not interactable, so it still blocks what lies behind it.
// Images and texts do so only with raycastTarget set, and inactive or disabled components are
// ignored.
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

// The handlers go into a list of their own before any is called, so a handler that adds a
// component does not alter the list being walked.
std::vector<PointerHandler*> HandlersOn(const Object& o) {
  std::vector<PointerHandler*> out;
  for (const auto& c : o.components())
    if (c->isActiveAndEnabled())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get())) out.push_back(h);
  return out;
}

// The search starts at the object itself and stops at the nearest one with a handler; handlers
// further up are not told. Null in gives null out.
Object* HandlerAbove(Object* o) {
  for (; o; o = o->parent())
    if (!HandlersOn(*o).empty()) return o;
  return nullptr;
}

// A button that is not interactable is still returned, so it shields a button further up; callers
// test Pressable before clicking.
Button* ButtonAbove(Object* o) {
  for (; o; o = o->parent())
    for (Button* b : o->GetComponents<Button>())
      if (b->isActiveAndEnabled()) return b;
  return nullptr;
}

}  // namespace

// The order matters: each test makes the next one's dereference valid. The error text is written
// only on failure, and callers may pass null for it.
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

// True means only that the press was queued. The click comes in the next OnFrameStart, and is
// dropped if the button is no longer pressable by then.
bool WidgetService::QueuePress(Object* object, std::string* error) {
  if (!Pressable(object, error)) return false;
  pending_.push_back(object->id());
  return true;
}

// Locking keeps the cover alive during the call; a cover that no longer exists covers nothing.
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
  // Layout order is bottom first, so walking it backwards finds the topmost widget. Items without
  // their own rectangle are passed over.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->ownRect && it->Contains(screen) && TakesPresses(*it->object)) return it->object;
  return nullptr;
}

// An image that takes presses in front of an unrelated button gives null; the button behind it is
// not reached.
Button* WidgetService::ButtonAt(Vector2 screen) const { return ButtonAbove(HitTest(screen)); }

void WidgetService::OnFrameStart() {
  auto presses = std::move(pending_);
  // A moved-from vector has no guaranteed contents, so it is emptied explicitly. Presses queued by
  // the click handlers below land here and wait for the next frame.
  pending_.clear();
  for (unsigned long long id : presses) {
    Object* o = engine().FindById(id);
    // The panel may have been hidden since the touch: then the press reaches nothing.
    if (!Pressable(o, nullptr)) continue;
    o->GetComponent<Button>()->onClick.Invoke();
  }
  if (InputService* input = engine().GetService<InputService>()) UpdateFocus(*input);
  Dispatch();
  // Esc (the phone's Back arrives as Esc too, a gamepad's B is Back) closes a full-screen ad that
  // may be closed, or presses the top-most open panel's back button.
  if (InputService* input = engine().GetService<InputService>();
      input && (input->GetKeyDown(Key::Escape) || input->GetKeyDown(Key::PadB))) {
    if (auto cover = cover_.lock(); cover && cover->CoversAll()) cover->OnBack();
    else BackKey::Press(engine());
  }
}

// Keeps the buttons that a press at their own centre would reach, in drawing order, so the focus
// cannot land on one hidden behind a dialog.
std::vector<Button*> WidgetService::FocusableButtons() const {
  std::vector<Button*> out;
  const InputService* input = engine().GetService<InputService>();
  if (!input) return out;
  const std::vector<ScreenItem> items = LayoutScreen(engine());
  const float w = static_cast<float>(input->screenWidth()), h = static_cast<float>(input->screenHeight());
  for (const ScreenItem& item : items) {
    if (!item.ownRect) continue;
    Button* b = item.object->GetComponent<Button>();
    if (!b || !Pressable(item.object, nullptr)) continue;
    const Vector2 c = item.screenRect.center();
    // Only the centre must be on screen; a button partly over the edge still qualifies.
    if (!(item.screenRect.width > 0 && item.screenRect.height > 0) || c.x < 0 || c.y < 0 || c.x > w || c.y > h)
      continue;
    if (Covered(c)) continue;
    // What a press at its centre reaches: the topmost widget there that takes presses.
    Button* reached = nullptr;
    // The same rule as HitTest, but on the layout already made, which saves laying out the screen
    // again for every button.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
      if (it->ownRect && it->Contains(c) && TakesPresses(*it->object)) {
        reached = ButtonAbove(it->object);
        break;
      }
    if (reached == b) out.push_back(b);
  }
  return out;
}

// The stored id can outlive its button's usefulness, so it is tested again here: a focused button
// that was hidden or disabled reads as no focus.
Object* WidgetService::focused() const {
  if (!focusShown_ || !focus_) return nullptr;
  Object* o = engine().FindById(focus_);
  return o && Pressable(o, nullptr) ? o : nullptr;
}

void WidgetService::UpdateFocus(InputService& input) {
  if (input.cursorLocked()) {
    focusShown_ = false;
    return;
  }
  // A new contact hides the focus, but a gamepad key in the same frame brings it back without
  // moving or clicking.
  for (const Contact& c : input.contacts())
    if (c.phase == TouchPhase::Began) focusShown_ = false;
  Vector2 step;
  if (input.GetKeyDown(Key::PadUp)) step = {0, 1};
  else if (input.GetKeyDown(Key::PadDown)) step = {0, -1};
  else if (input.GetKeyDown(Key::PadLeft)) step = {-1, 0};
  else if (input.GetKeyDown(Key::PadRight)) step = {1, 0};
  const bool moving = step.x != 0 || step.y != 0;
  const bool confirm = input.GetKeyDown(Key::PadA);
  // With the focus hidden and no key pressed, the layout work below is skipped.
  if (!focusShown_ && !moving && !confirm) return;

  const std::vector<Button*> buttons = FocusableButtons();
  auto centre = [](const Button* b) { return b->GetComponent<RectTransform>()->ScreenRect().center(); };
  Button* current = nullptr;
  for (Button* b : buttons)
    if (b->gameObject().id() == focus_) current = b;
  const bool wasShown = focusShown_;
  if (!current && !buttons.empty()) {
    // Where it was (a panel changed under it), else the topmost, then leftmost, button.
    auto better = [&](const Button* a, const Button* b) {
      const Vector2 ca = centre(a), cb = centre(b);
      // A negative x counts as no remembered place.
      if (focusAt_.x >= 0) return (ca - focusAt_).magnitude() < (cb - focusAt_).magnitude();
      return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
    };
    current = *std::min_element(buttons.begin(), buttons.end(), better);
  }
  focusShown_ = current != nullptr;
  // When no button is left the id is reset but focusAt_ is kept, so the focus later returns to the
  // button nearest its old place.
  focus_ = current ? current->gameObject().id() : 0;
  if (!current) return;
  focusAt_ = centre(current);
  if (!wasShown) return;  // the first key only shows where the focus is

  if (moving) {
    // The nearest button that way, a button off to the side counting as further.
    Button* next = nullptr;
    float best = 0;
    for (Button* b : buttons) {
      if (b == current) continue;
      const Vector2 d = centre(b) - focusAt_;
      const float along = d.x * step.x + d.y * step.y;
      if (along < 1) continue;
      // Sideways distance counts double. Stepping right, a button at (100, 0) scores 100 and one
      // at (60, 30) scores 120, so the straight one wins although it is further away.
      const float score = along + 2 * std::abs(d.x * step.y - d.y * step.x);
      if (!next || score < best) {
        next = b;
        best = score;
      }
    }
    if (next) {
      current = next;
      focus_ = next->gameObject().id();
      focusAt_ = centre(next);
    }
  }
  // Runs after the move, so a direction and a confirm in the same frame click the newly focused
  // button.
  if (confirm && Pressable(&current->gameObject(), nullptr)) current->onClick.Invoke();
}

void WidgetService::Dispatch() {
  InputService* input = engine().GetService<InputService>();
  if (!input)
    return ReportMissingService(&engine(), "InputService", "input reads as nothing (no touches, keys or axes)");
  // A copy, so that nothing a handler does to the input service can disturb the walk.
  const std::vector<Contact> contacts = input->contacts();
  // Id 0, a missing object and an inactive one all give null, so a handler hidden during a press
  // hears nothing more of it.
  auto live = [this](unsigned long long id) -> Object* {
    Object* o = id ? engine().FindById(id) : nullptr;
    return o && o->activeInHierarchy() && !o->destroyed() ? o : nullptr;
  };
  for (const Contact& c : contacts) {
    PointerEventData e{c.id, c.position, c.delta, c.position};
    switch (c.phase) {
      case TouchPhase::Began: {
        if (auto cover = cover_.lock(); cover && cover->Covers(c.position)) {
          // Stored without handler or button, so later moves reach nobody and the lift goes to the
          // cover, even if it no longer covers that point.
          presses_[c.id] = {0, 0, c.position, true};
          cover->OnCoverDown(c.id, c.position);
          break;
        }
        // Hit-tested one by one: a handler of an earlier finger may have changed the screen.
        Object* hit = HitTest(c.position);
        // Handler and button are looked up separately, so one contact can drive both, on different
        // objects if need be.
        Object* handler = HandlerAbove(hit);
        Button* button = ButtonAbove(hit);
        presses_[c.id] = {handler ? handler->id() : 0, button ? button->gameObject().id() : 0, c.position};
        if (handler)
          for (PointerHandler* h : HandlersOn(*handler)) h->OnPointerDown(e);
        break;
      }
      case TouchPhase::Moved: {
        auto it = presses_.find(c.id);
        // Without a recorded press there is nobody to tell, so the contact is ignored.
        if (it == presses_.end()) break;
        e.pressPosition = it->second.pressPosition;
        if (Object* o = live(it->second.handler))
          for (PointerHandler* h : HandlersOn(*o)) h->OnDrag(e);
        break;
      }
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        auto it = presses_.find(c.id);
        if (it == presses_.end()) break;
        // Copied before the erase, which invalidates the iterator; the record is thus gone before
        // any callback runs.
        Press p = it->second;
        presses_.erase(it);
        if (p.covered) {
          if (auto cover = cover_.lock()) cover->OnCoverUp(c.id, c.position, c.phase == TouchPhase::Canceled);
          break;
        }
        e.pressPosition = p.pressPosition;
        if (Object* o = live(p.handler))
          for (PointerHandler* h : HandlersOn(*o)) h->OnPointerUp(e);
        // A cancelled contact still gives its handlers OnPointerUp, but never a click.
        if (c.phase == TouchPhase::Canceled || !p.button) break;
        // A press is a finger that lifts over the button it went down on.
        Button* under = ButtonAt(c.position);
        // Hit-tested after the handlers ran, so a button they hid is not clicked. Going down on
        // one button and lifting over another clicks neither; sliding off and back before lifting
        // still clicks.
        if (under && under->gameObject().id() == p.button && Pressable(&under->gameObject(), nullptr))
          under->onClick.Invoke();
        break;
      }
    }
  }
}

}  // namespace rt
