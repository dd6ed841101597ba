// Player input: touches, the primary pointer, named axes, keys and the screen size. A backend
// (SDL in the windowed game, scripts in tests) queues raw events; the input service applies
// them at the next frame's input step (step 2), so game code sees one consistent state per frame.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/core/screen_area.h"
#include "platform/core/service.h"

namespace rt {

// Screen positions are pixels from the bottom-left corner, y up (as widget rectangles are).

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };
const char* TouchPhaseName(TouchPhase phase);

struct Touch {
  int fingerId = -1;      // stable while the finger is down; 0 and up
  Vector2 position;       // screen pixels
  Vector2 deltaPosition;  // movement since the last frame
  TouchPhase phase = TouchPhase::Canceled;
};

// The keys the game and its desktop controls use.
enum class Key : unsigned char {
  None,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  Space,
  Return,
  Escape,
  Tab,
  Backspace,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  // Mouse buttons as keys: the left one (while the window holds the mouse; else it is the
  // pointer), the right one and the middle one.
  Mouse0,
  Mouse1,
  Mouse2,
  // A gamepad's buttons, by their place on the pad (SDL's game controller layout: A is the
  // bottom face button). The triggers are keys too, down while pulled past half.
  PadA,
  PadB,
  PadX,
  PadY,
  PadBack,
  PadStart,
  PadLeftShoulder,
  PadRightShoulder,
  PadLeftStick,
  PadRightStick,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  PadLeftTrigger,
  PadRightTrigger,
  Count
};
inline bool IsPadKey(Key key) { return key >= Key::PadA && key < Key::Count; }
// "LeftShift", "Space", "W", "Alpha1".
const char* KeyName(Key key);
// Case-insensitive; false for an unknown name.
bool KeyFromName(std::string_view name, Key* key);

// A finger or the held mouse button as the widgets see it: touches keep their finger id, the
// mouse is kMouseId. Present from the frame it goes down to the frame it lifts.
struct Contact {
  static constexpr int kMouseId = -1;
  int id = kMouseId;
  Vector2 position;
  Vector2 delta;
  TouchPhase phase = TouchPhase::Began;
};

class InputService;

// One raw event as the service took it: what a recording keeps and plays back.
struct InputEvent {
  enum class Kind : unsigned char {
    TouchDown,
    TouchMove,
    TouchUp,
    TouchCancel,
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    Axis
  };
  Kind kind = Kind::PointerMove;
  int id = 0;        // finger id, or the Key as a number
  Vector2 position;  // touches and the pointer (not TouchCancel)
  float value = 0;   // Axis
  std::string name;  // Axis
};

// Hears every raw event the service takes, and each input step before the events apply.
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void OnInputEvent(const InputEvent& event) = 0;
  // The backend has been polled: every event heard since the last step applies in this one.
  virtual void OnInputStep() = 0;
};

// The gamepad's sticks, as axes from -1 to 1 (right and up positive), their dead zone taken out.
inline constexpr const char* kPadLeftX = "Pad LeftX";
inline constexpr const char* kPadLeftY = "Pad LeftY";
inline constexpr const char* kPadRightX = "Pad RightX";
inline constexpr const char* kPadRightY = "Pad RightY";
// The sticks' dead zone, as a share of their travel: a stick at rest reads 0, and the rest of
// its travel is stretched to reach 1.
inline constexpr float kPadDeadZone = 0.2f;

// What is held at a moment: the mouse, the fingers and keys down, the axes' values.
struct InputHeld {
  Vector2 mouse;
  bool mouseHeld = false;
  std::vector<std::pair<int, Vector2>> fingers;
  std::vector<Key> keys;
  std::vector<std::pair<std::string, float>> axes;
};

// Where raw events come from (SDL, a recorded session). Polled at the start of each input
// step; it pushes what happened since the last poll through the service's event methods.
class InputBackend {
 public:
  virtual ~InputBackend() = default;
  virtual void Poll(InputService& input) = 0;
};

class InputService : public Service {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  InputService();
  ~InputService() override;

  // ---- Raw events (the backend's and the scripts' side). Each takes effect at the next input
  // step. False, with the reason, when it contradicts the events queued so far (a second
  // down of a held finger, a move or lift of a finger that is not down); nothing is queued.
  bool BeginTouch(int fingerId, Vector2 position, std::string* error = nullptr);
  bool MoveTouch(int fingerId, Vector2 position, std::string* error = nullptr);
  bool EndTouch(int fingerId, Vector2 position, std::string* error = nullptr);
  bool CancelTouch(int fingerId, std::string* error = nullptr);
  bool PointerDown(Vector2 position, std::string* error = nullptr);
  bool PointerMove(Vector2 position);  // with or without the button held
  bool PointerUp(Vector2 position, std::string* error = nullptr);
  bool KeyDown(Key key, std::string* error = nullptr);
  bool KeyUp(Key key, std::string* error = nullptr);
  void SetAxis(const std::string& name, float value);  // holds until set again
  // A finger, the pointer or a key changes at most once a frame; the changes after it wait for
  // the frames after. More than this many waiting for one of them are refused (each of the
  // above but the moves then says so), so that a flood of changes costs bounded memory; moves
  // waiting between two changes keep only the last position.
  static constexpr std::size_t kMaxWaiting = 1024;
  // Any of the above, by kind; false with the reason as they give it.
  bool Push(const InputEvent& event, std::string* error = nullptr);
  // Hears every event taken from now on (nullptr: none). The listener outlives its use.
  void SetListener(InputListener* listener) { listener_ = listener; }
  InputListener* listener() const { return listener_; }
  // What is held now (after this frame's events), and the same set back between frames, without
  // events: a recorded session starts from where the recording did.
  InputHeld Held() const;
  void PresetHeld(const InputHeld& held);
  // A finger id that is neither down nor queued to go down (for taps).
  int FreeFingerId() const;
  bool FingerPlannedDown(int fingerId) const { return plannedTouches_.count(fingerId) != 0; }

  // The game asks for the mouse to be held by the window (hidden, moving the view without
  // leaving it) or let go; the window backend applies it. Off at start.
  void SetCursorLocked(bool locked) { cursorLocked_ = locked; }
  bool cursorLocked() const { return cursorLocked_; }

  void SetBackend(std::unique_ptr<InputBackend> backend) { backend_ = std::move(backend); }
  InputBackend* backend() const { return backend_.get(); }
  // Hands the backend over (to one that wraps it); the service is left without one.
  std::unique_ptr<InputBackend> TakeBackend() { return std::move(backend_); }

  // The screen (window or device) size in pixels; takes effect at once. Sizes below 1 are
  // refused with a log line.
  void SetScreenSize(int width, int height);
  int screenWidth() const { return width_; }
  int screenHeight() const { return height_; }
  // Screen pixels per density-independent pixel (dp): 1 on an ordinary desktop screen, 2 on
  // a double-density one, about 2.6 to 3.5 on phones. Not above 0 (or not a number) is refused.
  void SetPixelDensity(float pixelsPerDp);
  float pixelDensity() const { return density_; }

  // ---- The state of this frame (the game's side) ----
  const std::vector<Touch>& touches() const { return touches_; }  // in the order they began
  const Touch* FindTouch(int fingerId) const;
  const std::vector<Contact>& contacts() const { return contacts_; }

  // The primary pointer: the mouse while its button is held (or lifts this frame), else the
  // first touch, else the mouse's hover position.
  Vector2 pointerPosition() const { return pointer_.position; }
  bool pointerHeld() const { return pointer_.held; }
  bool pointerDown() const { return pointer_.down; }  // went down this frame
  bool pointerUp() const { return pointer_.up; }      // lifted this frame
  Vector2 pointerDelta() const { return pointer_.delta; }

  // 0 for an axis that was never set; a name that is neither set nor a standard axis is
  // reported once in the log, as it is most likely a typo.
  float GetAxis(std::string_view name) const;
  bool GetKey(Key key) const { return key < Key::Count && keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const { return key < Key::Count && keys_[Index(key)].down; }
  bool GetKeyUp(Key key) const { return key < Key::Count && keys_[Index(key)].up; }

  // The input step: polls the backend and applies the queued events.
  void OnFrameStart() override;

 private:
  enum class Ev { TouchDown, TouchMove, TouchUp, TouchCancel, MouseDown, MouseMove, MouseUp, KeyDown, KeyUp, Axis };
  struct Event {
    Ev kind;
    int id = 0;  // finger id or key
    Vector2 position;
    float value = 0;
    std::string name;
    std::uint64_t order = 0;  // in the order queued
  };
  struct KeyState {
    bool held = false, down = false, up = false;
  };
  struct Pointer {
    Vector2 position, delta;
    bool held = false, down = false, up = false;
  };
  struct Mouse {
    Vector2 position, delta;
    bool held = false, down = false, up = false;
  };
  static std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  void Queue(Event e);
  void Apply(std::vector<Event>& events);
  void ApplyOne(const Event& e, std::set<std::int64_t>& changed);
  // The line an event waits in when its finger, the mouse button or its key already changed
  // this frame; axes never wait.
  static std::optional<std::int64_t> ChannelOf(const Event& e);
  static constexpr std::int64_t kPointerLine = -1;
  static bool IsMove(Ev kind) { return kind == Ev::TouchMove || kind == Ev::MouseMove; }
  static std::int64_t KeyLine(int key) { return -2 - std::int64_t{key}; }
  // Whether `line` may take one more waiting change; false with the reason.
  bool Room(std::int64_t line, std::string* error) const;
  void BuildPointerAndContacts();

  std::unique_ptr<InputBackend> backend_;
  InputListener* listener_ = nullptr;
  std::vector<Event> queue_;
  // Events for a finger, the mouse button or a key that already changed this frame, by line.
  std::map<std::int64_t, std::deque<Event>> carried_;
  std::uint64_t nextOrder_ = 0;
  std::map<std::int64_t, std::size_t> pending_;  // changes (not moves) queued or waiting, by line
  // Fingers, mouse button and keys as they will be once the queue is applied: lets each
  // event be checked as it is queued.
  std::set<int> plannedTouches_;
  bool plannedMouse_ = false;
  std::set<int> plannedKeys_;

  int width_ = kDefaultWidth, height_ = kDefaultHeight;
  float density_ = 1;
  bool cursorLocked_ = false;
  std::vector<Touch> touches_;
  std::vector<Contact> contacts_;
  Mouse mouse_;
  Pointer pointer_;
  KeyState keys_[static_cast<std::size_t>(Key::Count)];
  std::map<std::string, float, std::less<>> axes_;
  mutable std::set<std::string, std::less<>> warnedAxes_;
};

// What game code calls: the current engine's input, neutral values when it has none.
struct Input {
  static int touchCount();
  // The i-th touch in the order they began; an out-of-range index is logged and gives a
  // touch with finger id -1 in the Canceled phase.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static Vector2 pointerPosition();
  static bool pointerHeld();
  static bool pointerDown();
  static bool pointerUp();
  static Vector2 pointerDelta();
  static float GetAxis(std::string_view name);
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  // Holds the mouse in the window while a hunt runs (no effect without a window).
  static void SetCursorLocked(bool locked);
  static bool cursorLocked();
  static InputService* Service();  // nullptr when the current engine has no input service
};

struct Screen {
  static int width();  // pixels; the default size when there is no input service
  static int height();
};

}  // namespace rt
