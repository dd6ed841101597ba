// Screen widgets: buttons with press listeners, text labels, images with a fill amount and a
// colour, horizontal scroll bars, and the service that turns touches into presses. Presses
// reach widgets in the input step of a frame (step 2 of the frame contract). A panel is a
// plain object: shown is active.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/look/screen_look.h"
#include "platform/ui/canvas.h"

namespace rt {

class Engine;

// What a pointer did, as a widget hears it. Positions are screen pixels.
struct PointerEventData {
  int pointerId = -1;  // the finger id, or -1 for the mouse
  Vector2 position;
  Vector2 delta;          // movement since the last event of this pointer
  Vector2 pressPosition;  // where it went down
};

// Mixed into a component (class Pad : public rt::Behaviour, public rt::PointerHandler) to
// hear the pointers that go down on its object's rectangle (or on a child's that has no
// handler of its own). The object under the pointer when it goes down keeps hearing that
// pointer, wherever it drags, until it lifts.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnDrag(const PointerEventData& /*e*/) {}  // each frame the pointer moved
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
};

// A deliberate overlap, declared in the scene: this widget may lie over (or under) the objects
// named in `with` (names, matched anywhere on its screens; "*" for any), which the layout
// check (docs/ui-input.md, "Layout rules") then lets pass. Nested widgets need none.
class LayoutOverlap : public Component {
 public:
  std::vector<std::string> with;
  bool Allows(const Object& other) const;

  static void Reflect(ClassBuilder<LayoutOverlap>& c);
};

class Button : public Component {
 public:
  bool interactable = true;  // a button that is not pressable calls nothing
  Event onClick;             // scene bindings first, then listeners added at run time

  static void Reflect(ClassBuilder<Button>& c);
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 14;
  Color color = Color::white();
  std::string alignment = "MiddleCenter";  // one of the TextAlignment names
  bool raycastTarget = true;               // takes (and so blocks) presses

  // The alignment; MiddleCenter for a name that is not one (reported when created).
  TextAlignment alignmentValue() const;
  void Awake() override;

  static void Reflect(ClassBuilder<Text>& c);
};

class Image : public Component {
 public:
  std::string sprite;  // the sprite asset's name; "" draws a plain rectangle
  Color color = Color::white();
  bool raycastTarget = true;

  // How much of the image is drawn, 0 to 1 (a filled bar or dial).
  float fillAmount() const;
  void SetFillAmount(float amount);  // clamped to 0..1; not-a-number counts as 0
  void Awake() override;             // clamps a value a scene file gave

  static void Reflect(ClassBuilder<Image>& c);

 private:
  float fillAmount_ = 1;
};

// A horizontal scroll bar: value 0 at the left, 1 at the right. Dragging it moves the value
// by the drag distance over the track's free length (its width less the handle's).
class Scrollbar : public Component, public PointerHandler {
 public:
  bool interactable = true;
  float size = 0.2f;     // the handle's share of the track, 0..1
  Event onValueChanged;  // raised when the value changes; listeners read value()

  float value() const;
  // Clamped to 0..1; raises onValueChanged when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void Awake() override;

  void OnDrag(const PointerEventData& e) override;

  static void Reflect(ClassBuilder<Scrollbar>& c);

 private:
  float value_ = 0;
};

// Something over every screen that takes the pointers on it before the widgets do (the ads).
// A pointer that goes down where it covers reaches no widget, and is heard by the cover until
// it lifts.
class ScreenCover {
 public:
  virtual ~ScreenCover() = default;
  virtual bool Covers(Vector2 screen) const = 0;
  // It lies over the whole screen (a full-screen ad): the game's other controls hold still too.
  virtual bool CoversAll() const = 0;
  virtual void OnCoverDown(int pointerId, Vector2 screen) = 0;
  // The pointer lifted (or was canceled), wherever it is now.
  virtual void OnCoverUp(int pointerId, Vector2 screen, bool canceled) = 0;
  // Esc or the phone's Back while it lies over the whole screen; true when it acted on it.
  virtual bool OnBack() { return false; }
};

class InputService;

// Delivers presses: those queued by scripts and tests, and those of touches and the mouse.
// A finger that goes down and lifts over the same button presses it, if the button is still
// pressable then. The pointer hits the topmost widget that takes presses (an image, a text, a
// button, a scroll bar or a pointer handler, on an object with a RectTransform) and the
// press goes to the first button at or above that widget, so a panel's image in front of a
// button keeps it from being pressed.
// With an engine, it describes the screen's widgets to that engine's renderer (ScreenLook).
class WidgetService : public Service, public LookSource<ScreenLook> {
 public:
  WidgetService() : LookSource(nullptr) {}
  explicit WidgetService(Engine& engine) : LookSource(engine), engine_(&engine) {}

  // What the screen shows now: every laid-out widget, the buttons held under the pointer and
  // the fingers, the focus (widget_look.cpp).
  void Describe(ScreenLook& look) const override;

  // Queues a press of the button on `object`; false (with the reason) when it cannot be
  // pressed: the object is missing, inactive, has no button, or the button is not pressable.
  bool QueuePress(Object* object, std::string* error = nullptr);
  void OnFrameStart() override;

  // Whether a press on `object` would reach its button now.
  static bool Pressable(const Object* object, std::string* error);

  // The topmost object at a screen point that takes presses, or nullptr.
  Object* HitTest(Vector2 screen) const;
  // The button a press at a screen point would reach (pressable or not), or nullptr.
  Button* ButtonAt(Vector2 screen) const;

  // What lies over the screens and takes pointers first (none by default); held weakly, so
  // its owner may go at any time.
  void SetCover(std::weak_ptr<ScreenCover> cover) { cover_ = std::move(cover); }
  bool HasCover() const { return !cover_.expired(); }
  // Whether the cover lies over a screen point now (no widget is hit there).
  bool Covered(Vector2 screen) const;
  bool ScreenCovered() const;  // the cover lies over the whole screen now

  // ---- The gamepad's focus ----
  // One button holds the focus: the pad's cross (and in menus its left stick, as Pad keys)
  // moves it to the nearest button that way, and PadA presses it. The first such key shows the
  // focus (on the button nearest where it last was, else the topmost-left one) without moving
  // it; a press of the pointer or a finger hides it again. No focus shows while the game holds
  // the mouse (a running hunt, where the pad aims and fires).
  Object* focused() const;  // the focused button's object while the focus shows, else nullptr
  // The buttons the focus may land on now: pressable, their centre on screen and a press there
  // reaching them (not covered by a panel or the ads).
  std::vector<Button*> FocusableButtons() const;

 private:
  struct Press {
    unsigned long long handler = 0;  // the object whose pointer handlers hear this pointer
    unsigned long long button = 0;   // the button it went down on
    Vector2 pressPosition;
    bool covered = false;  // went down on the cover
  };
  Engine& engine() const;  // its own, else the current one
  void Dispatch();
  void UpdateFocus(InputService& input);

  Engine* engine_ = nullptr;
  std::vector<unsigned long long> pending_;
  std::map<int, Press> presses_;  // by pointer id
  std::weak_ptr<ScreenCover> cover_;
  unsigned long long focus_ = 0;
  bool focusShown_ = false;
  Vector2 focusAt_{-1, -1};  // the focused button's centre when last seen (x < 0: never)
};

// The first text label on `object` or its children (inactive ones too), or nullptr.
Text* FindText(Object& object);

}  // namespace rt
