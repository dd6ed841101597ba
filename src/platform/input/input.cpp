// The input service: queues raw events, applies them once per frame and ages touch phases.
#include "platform/input/input.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <queue>

#include "platform/core/log.h"
#include "platform/core/missing_service.h"

namespace rt {

DINO_SERVICE(InputService)

namespace {
// Indexed by the numeric value of Key, so the order must follow the enum exactly. KeyName reads it
// one way and KeyFromName the other.
constexpr const char* kKeyNames[] = {
    "None",
    "LeftShift",
    "RightShift",
    "LeftControl",
    "RightControl",
    "LeftAlt",
    "RightAlt",
    "Space",
    "Return",
    "Escape",
    "Tab",
    "Backspace",
    "UpArrow",
    "DownArrow",
    "LeftArrow",
    "RightArrow",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "Alpha0",
    "Alpha1",
    "Alpha2",
    "Alpha3",
    "Alpha4",
    "Alpha5",
    "Alpha6",
    "Alpha7",
    "Alpha8",
    "Alpha9",
    "Mouse0",
    "Mouse1",
    "Mouse2",
    "PadA",
    "PadB",
    "PadX",
    "PadY",
    "PadBack",
    "PadStart",
    "PadLeftShoulder",
    "PadRightShoulder",
    "PadLeftStick",
    "PadRightStick",
    "PadUp",
    "PadDown",
    "PadLeft",
    "PadRight",
    "PadLeftTrigger",
    "PadRightTrigger",
};
// Catches a key added without its name, but not two names in the wrong order.
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));

// Axes that may be read before anything has set them: GetAxis gives 0 for these without a warning.
constexpr const char* kStandardAxes[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel", "Horizontal", "Vertical",
                                         kPadLeftX, kPadLeftY, kPadRightX,          kPadRightY};

// The casts to unsigned char are needed because std::tolower is undefined for negative values,
// which a plain char can hold.
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Returns false in every case, so a refusing method can return its result directly. A null `error`
// means that the caller does not want the reason.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool Lifted(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "Began";
    case TouchPhase::Moved: return "Moved";
    case TouchPhase::Stationary: return "Stationary";
    case TouchPhase::Ended: return "Ended";
    case TouchPhase::Canceled: return "Canceled";
  }
  return "?";
}

// A value past the table reads as "None" instead of indexing outside it.
const char* KeyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  return i < std::size(kKeyNames) ? kKeyNames[i] : "None";
}

// The search starts at 1, so "None" is not accepted as a key. `key` is left untouched when nothing
// matches.
bool KeyFromName(std::string_view name, Key* key) {
  for (std::size_t i = 1; i < std::size(kKeyNames); ++i)
    if (SameNoCase(name, kKeyNames[i])) {
      *key = static_cast<Key>(i);
      return true;
    }
  return false;
}

InputService::InputService() = default;
InputService::~InputService() = default;

// ---------------------------------------------------------------- raw events

bool InputService::BeginTouch(int fingerId, Vector2 position, std::string* error) {
  if (fingerId < 0) return Fail(error, "finger ids are 0 and up, got " + std::to_string(fingerId));
  // The planned sets hold the state as it will be once everything queued has been applied, not as
  // the game sees it now. Checking against them refuses a second down even when the first is still
  // waiting for its frame.
  if (plannedTouches_.count(fingerId)) return Fail(error, "finger " + std::to_string(fingerId) + " is already down");
  // Asked before the planned state changes, so a refused event leaves nothing behind.
  if (!Room(fingerId, error)) return false;
  plannedTouches_.insert(fingerId);
  Queue({Ev::TouchDown, fingerId, position, 0, {}});
  return true;
}

// Moves need no room check: they are not counted in pending_, and waiting neighbours are merged in
// Apply.
bool InputService::MoveTouch(int fingerId, Vector2 position, std::string* error) {
  if (!plannedTouches_.count(fingerId)) return Fail(error, "finger " + std::to_string(fingerId) + " is not down");
  Queue({Ev::TouchMove, fingerId, position, 0, {}});
  return true;
}

bool InputService::EndTouch(int fingerId, Vector2 position, std::string* error) {
  if (!plannedTouches_.count(fingerId)) return Fail(error, "finger " + std::to_string(fingerId) + " is not down");
  if (!Room(fingerId, error)) return false;
  // The id is free at once: a new down with it may be queued in the same frame, and Apply then
  // holds that down back until a later one.
  plannedTouches_.erase(fingerId);
  Queue({Ev::TouchUp, fingerId, position, 0, {}});
  return true;
}

bool InputService::CancelTouch(int fingerId, std::string* error) {
  if (!plannedTouches_.count(fingerId)) return Fail(error, "finger " + std::to_string(fingerId) + " is not down");
  if (!Room(fingerId, error)) return false;
  plannedTouches_.erase(fingerId);
  // A cancel carries no position; ApplyOne leaves the finger where it last was.
  Queue({Ev::TouchCancel, fingerId, {}, 0, {}});
  return true;
}

bool InputService::PointerDown(Vector2 position, std::string* error) {
  if (plannedMouse_) return Fail(error, "the pointer is already down");
  if (!Room(kPointerLine, error)) return false;
  plannedMouse_ = true;
  Queue({Ev::MouseDown, 0, position, 0, {}});
  return true;
}

// Accepted whether or not the button is down, since a mouse also moves without being pressed.
bool InputService::PointerMove(Vector2 position) {
  Queue({Ev::MouseMove, 0, position, 0, {}});
  return true;
}

bool InputService::PointerUp(Vector2 position, std::string* error) {
  if (!plannedMouse_) return Fail(error, "the pointer is not down");
  if (!Room(kPointerLine, error)) return false;
  plannedMouse_ = false;
  Queue({Ev::MouseUp, 0, position, 0, {}});
  return true;
}

bool InputService::KeyDown(Key key, std::string* error) {
  // The id later indexes keys_ without another check, so None and values from Count up must be
  // stopped here.
  if (key == Key::None || key >= Key::Count) return Fail(error, "no such key");
  int k = static_cast<int>(key);
  if (plannedKeys_.count(k)) return Fail(error, std::string("key ") + KeyName(key) + " is already down");
  if (!Room(KeyLine(k), error)) return false;
  plannedKeys_.insert(k);
  Queue({Ev::KeyDown, k, {}, 0, {}});
  return true;
}

bool InputService::KeyUp(Key key, std::string* error) {
  if (key == Key::None || key >= Key::Count) return Fail(error, "no such key");
  int k = static_cast<int>(key);
  if (!plannedKeys_.count(k)) return Fail(error, std::string("key ") + KeyName(key) + " is not down");
  if (!Room(KeyLine(k), error)) return false;
  plannedKeys_.erase(k);
  Queue({Ev::KeyUp, k, {}, 0, {}});
  return true;
}

// An axis has no down or up to keep apart, so there is no limit on it and its value is applied at
// the next input step. Of several values set before that step, the last one stays.
void InputService::SetAxis(const std::string& name, float value) { Queue({Ev::Axis, 0, {}, value, name}); }

// Limits how many state changes may wait in one line, as each of them takes a frame of its own.
// Lines are numbered so that they cannot meet: fingers from 0 up, the pointer at kPointerLine, and
// keys at negative numbers that -2 - line turns back, so line -5 is key 3.
bool InputService::Room(std::int64_t line, std::string* error) const {
  const auto it = pending_.find(line);
  if (it == pending_.end() || it->second < kMaxWaiting) return true;
  const std::string what = line >= 0              ? "finger " + std::to_string(line)
                           : line == kPointerLine ? std::string("the pointer")
                                                  : std::string("key ") + KeyName(static_cast<Key>(-2 - line));
  return Fail(error, std::to_string(kMaxWaiting) + " changes of " + what + " wait for their frames already");
}

void InputService::Queue(Event e) {
  // The listener hears of an event when it is accepted, not when it is applied. The cast relies on
  // the internal kinds and InputEvent::Kind having the same values in the same order.
  if (listener_) listener_->OnInputEvent({static_cast<InputEvent::Kind>(e.kind), e.id, e.position, e.value, e.name});
  // One count runs across all lines, which lets Apply merge waiting lines back into the order of
  // queuing.
  e.order = nextOrder_++;
  // Counted here and taken off in ApplyOne, once for each event that is not a move; the two
  // conditions must stay the same.
  if (const auto line = ChannelOf(e); line && !IsMove(e.kind)) ++pending_[*line];
  queue_.push_back(std::move(e));
}

// Goes through the same public methods as live input, so a pushed event meets the same checks, is
// queued the same way and reaches the listener too.
bool InputService::Push(const InputEvent& e, std::string* error) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::TouchDown: return BeginTouch(e.id, e.position, error);
    case K::TouchMove: return MoveTouch(e.id, e.position, error);
    case K::TouchUp: return EndTouch(e.id, e.position, error);
    case K::TouchCancel: return CancelTouch(e.id, error);
    case K::PointerDown: return PointerDown(e.position, error);
    case K::PointerMove: return PointerMove(e.position);
    case K::PointerUp: return PointerUp(e.position, error);
    case K::KeyDown: return KeyDown(static_cast<Key>(e.id), error);
    case K::KeyUp: return KeyUp(static_cast<Key>(e.id), error);
    case K::Axis: SetAxis(e.name, e.value); return true;
  }
  return Fail(error, "no such event");
}

// Reports the applied state, without events that are still queued or carried over. Fingers lifted
// in this frame are left out, and so is key 0, which is None.
InputHeld InputService::Held() const {
  InputHeld h;
  h.mouse = mouse_.position;
  h.mouseHeld = mouse_.held;
  for (const Touch& t : touches_)
    if (!Lifted(t.phase)) h.fingers.emplace_back(t.fingerId, t.position);
  for (std::size_t k = 1; k < std::size(keys_); ++k)
    if (keys_[k].held) h.keys.push_back(static_cast<Key>(k));
  for (const auto& [name, value] : axes_) h.axes.emplace_back(name, value);
  return h;
}

// Sets the applied and the planned state together, so that a later move or release of something
// preset is accepted. Nothing counts as pressed in this frame: fingers start as Stationary and
// keys get no down flag. The mouse state is replaced, while fingers, keys and axes are added to
// what is there.
void InputService::PresetHeld(const InputHeld& h) {
  mouse_.position = h.mouse;
  mouse_.held = plannedMouse_ = h.mouseHeld;
  // The insert fails for an id that is already down or listed twice, which keeps one live touch
  // per finger.
  for (const auto& [id, position] : h.fingers)
    if (id >= 0 && plannedTouches_.insert(id).second) touches_.push_back({id, position, {}, TouchPhase::Stationary});
  for (Key k : h.keys)
    if (k > Key::None && k < Key::Count) {
      keys_[Index(k)].held = true;
      plannedKeys_.insert(static_cast<int>(k));
    }
  for (const auto& [name, value] : h.axes) axes_[name] = value;
  // The pointer and contacts are derived from the state above, so they would show the old one
  // until the next input step.
  BuildPointerAndContacts();
}

// Gives the lowest id not planned as down: with 0 and 2 down it is 1. A finger whose down is still
// queued counts as taken.
int InputService::FreeFingerId() const {
  int id = 0;
  while (plannedTouches_.count(id)) ++id;
  return id;
}

void InputService::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
               " refused: both must be at least 1");
    return;
  }
  width_ = width;
  height_ = height;
}

void InputService::SetPixelDensity(float pixelsPerDp) {
  // Written as a negation so that NaN, which fails every comparison, is refused as well; infinity
  // needs the second test.
  if (!(pixelsPerDp > 0) || !std::isfinite(pixelsPerDp)) {
    Log::Error("pixel density " + std::to_string(pixelsPerDp) + " refused: it must be above 0");
    return;
  }
  density_ = pixelsPerDp;
}

// ---------------------------------------------------------------- the input step

void InputService::OnFrameStart() {
  // Polled first, so that what the backend queues is applied in this same step and reaches the
  // listener before OnInputStep marks the step.
  if (backend_) backend_->Poll(*this);
  if (listener_) listener_->OnInputStep();
  // Last frame's lifted fingers are gone; the others stand still until an event moves them.
  std::erase_if(touches_, [](const Touch& t) { return Lifted(t.phase); });
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  // Down, up and delta describe a single frame, while held and position last until an event
  // changes them.
  mouse_.down = mouse_.up = false;
  mouse_.delta = {};
  for (KeyState& k : keys_) k.down = k.up = false;

  std::vector<Event> events = std::move(queue_);
  // A moved-from vector has no promised content, so it is emptied explicitly before it takes new
  // events.
  queue_.clear();
  Apply(events);
  BuildPointerAndContacts();
}

// Names the line in which an event has to wait its turn. No value means that it never waits, which
// holds for axes alone.
std::optional<std::int64_t> InputService::ChannelOf(const Event& e) {
  switch (e.kind) {
    case Ev::TouchDown:
    case Ev::TouchMove:
    case Ev::TouchUp:
    case Ev::TouchCancel: return e.id;  // finger ids are 0 and up
    case Ev::MouseDown:
    case Ev::MouseMove:
    case Ev::MouseUp: return kPointerLine;
    case Ev::KeyDown:
    case Ev::KeyUp: return KeyLine(e.id);
    case Ev::Axis: break;
  }
  return std::nullopt;
}

void InputService::Apply(std::vector<Event>& events) {
  // A finger, the mouse button or a key changes state at most once a frame, so that a down and
  // an up queued together are still seen as two frames; what follows such a change waits, in
  // its own channel's line. The lines that earlier frames left go first, their events merged
  // in the order they were queued; a line that changes its state stops there for this frame,
  // untouched, so a frame costs what it applies and not what waits.
  std::set<std::int64_t> changed;
  using Front = std::pair<std::uint64_t, std::int64_t>;  // a line's first event's number, the line
  // std::greater turns the queue round, so the top is the line whose first event has the lowest
  // number, the one queued earliest.
  std::priority_queue<Front, std::vector<Front>, std::greater<>> next;
  // front() relies on carried_ holding no empty line; the loop below erases a line as soon as it
  // runs out.
  for (const auto& [channel, line] : carried_) next.push({line.front().order, channel});
  while (!next.empty()) {
    const std::int64_t channel = next.top().second;
    next.pop();
    std::deque<Event>& line = carried_[channel];
    Event e = std::move(line.front());
    line.pop_front();
    ApplyOne(e, changed);
    // A line goes back into the merge only while its channel has not changed state. For a finger's
    // down, move and up queued together, the first frame applies the down and carries the rest;
    // the second applies the move, returns the line here and then applies the up, after which the
    // line is erased.
    if (line.empty()) carried_.erase(channel);
    else if (!changed.count(channel)) next.push({line.front().order, channel});
  }
  for (Event& e : events) {
    const std::optional<std::int64_t> channel = ChannelOf(e);
    // New events cannot overtake older ones: a line with something left stopped because its
    // channel changed in this frame, so a new event for it joins the end of that line.
    if (!channel || !changed.count(*channel)) {
      ApplyOne(e, changed);
      continue;
    }
    // Moves next to each other in a line apply in one frame, where the last one's position is
    // all they leave: a waiting move takes the place of the one before it.
    std::deque<Event>& line = carried_[*channel];
    // No movement is lost by this, because ApplyOne takes the delta from the finger's or mouse's
    // position at that time. Only the very last event is compared, so a move never passes a down
    // or up.
    if (IsMove(e.kind) && !line.empty() && line.back().kind == e.kind) line.back().position = e.position;
    else line.push_back(std::move(e));
  }
}

void InputService::ApplyOne(const Event& e, std::set<std::int64_t>& changed) {
  // The counterpart of the count in Queue. An entry that reaches 0 is removed, so pending_ holds
  // only lines with a change still waiting.
  if (const auto line = ChannelOf(e); line && !IsMove(e.kind))
    if (const auto it = pending_.find(*line); it != pending_.end() && --it->second == 0) pending_.erase(it);
  // Skips lifted fingers, which stay in touches_ until the next input step so that the game can
  // see them end.
  auto live = [this](int id) -> Touch* {
    for (Touch& t : touches_)
      if (t.fingerId == id && !Lifted(t.phase)) return &t;
    return nullptr;
  };
  // Adds up several moves in one frame: from 10 to 14 and then to 11 gives 4 - 3 = 1, the whole
  // way since the frame began.
  auto moveTo = [](Touch& t, Vector2 p) {
    t.deltaPosition = t.deltaPosition + (p - t.position);
    t.position = p;
  };
  switch (e.kind) {
    case Ev::TouchDown:
      touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
      // Marking the change makes later moves of this finger wait, so a Began touch has a zero
      // delta.
      changed.insert(e.id);
      return;
    case Ev::TouchMove:
      if (Touch* t = live(e.id)) {
        moveTo(*t, e.position);
        // Judged by the sum for the frame: a finger that goes from 10 to 14 and back to 10 counts
        // as Stationary.
        t->phase = t->deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
      }
      return;
    case Ev::TouchUp:
    case Ev::TouchCancel:
      if (Touch* t = live(e.id)) {
        if (e.kind == Ev::TouchUp) moveTo(*t, e.position);
        t->phase = e.kind == Ev::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      }
      // Marked even when no live touch was found, so the rest of the line waits for the next frame
      // either way.
      changed.insert(e.id);
      return;
    case Ev::MouseDown:
    case Ev::MouseMove:
    case Ev::MouseUp:
      // Down and up carry a position too, so the way to it is part of the delta. Moves applied
      // before a press in the same frame are in it as well.
      mouse_.delta = mouse_.delta + (e.position - mouse_.position);
      mouse_.position = e.position;
      if (e.kind == Ev::MouseDown) mouse_.held = mouse_.down = true;
      if (e.kind == Ev::MouseUp) {
        mouse_.held = false;
        mouse_.up = true;
      }
      if (e.kind != Ev::MouseMove) changed.insert(kPointerLine);
      return;
    case Ev::KeyDown:
    case Ev::KeyUp: {
      // KeyDown and KeyUp have checked the range of the id before queuing it.
      KeyState& k = keys_[static_cast<std::size_t>(e.id)];
      k.held = e.kind == Ev::KeyDown;
      (k.held ? k.down : k.up) = true;
      changed.insert(KeyLine(e.id));
      return;
    }
    // The value stays from frame to frame until it is set again; OnFrameStart does not reset axes.
    case Ev::Axis: axes_[e.name] = e.value; return;
  }
}

// Derives the two shared views of the input: contacts_ lists the fingers and then the mouse, and
// pointer_ reduces everything to one position with its button flags. It must run after each change
// to touches_ or mouse_, which is why both Apply and PresetHeld are followed by it.
void InputService::BuildPointerAndContacts() {
  contacts_.clear();
  for (const Touch& t : touches_) contacts_.push_back({t.fingerId, t.position, t.deltaPosition, t.phase});
  // In the frame of the release, held is already false; up keeps the mouse in the list for that
  // frame, so that its Ended is seen.
  bool mouseActive = mouse_.held || mouse_.up;
  if (mouseActive) {
    // Down and up cannot both be set, as Apply allows one button change per frame. A press or
    // release takes precedence over movement in the same frame.
    TouchPhase p = mouse_.down                 ? TouchPhase::Began
                   : mouse_.up                 ? TouchPhase::Ended
                   : mouse_.delta == Vector2{} ? TouchPhase::Stationary
                                               : TouchPhase::Moved;
    // Like a finger, the mouse has not moved yet in the frame it goes down.
    contacts_.push_back({Contact::kMouseId, mouse_.position, mouse_.down ? Vector2{} : mouse_.delta, p});
  }
  // A pressed or just released mouse wins over fingers. An idle one supplies the pointer only when
  // there are no touches, which gives its hovering position.
  if (mouseActive || touches_.empty()) {
    pointer_ = {mouse_.position, mouse_.delta, mouse_.held, mouse_.down, mouse_.up};
  } else {
    // New touches are added at the end, so the front is the finger that has been in the list
    // longest.
    const Touch& t = touches_.front();
    pointer_ = {t.position, t.deltaPosition, !Lifted(t.phase), t.phase == TouchPhase::Began, Lifted(t.phase)};
  }
}

// Also finds a finger lifted in this frame, whose phase is then Ended or Canceled. The pointer
// returned leads into touches_ and must not be kept past the next input step.
const Touch* InputService::FindTouch(int fingerId) const {
  for (const Touch& t : touches_)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

float InputService::GetAxis(std::string_view name) const {
  if (auto it = axes_.find(name); it != axes_.end()) return it->second;
  bool standard =
      std::any_of(std::begin(kStandardAxes), std::end(kStandardAxes), [&](const char* a) { return name == a; });
  // The insert succeeds only the first time for a name, so reading an unknown axis in every frame
  // logs a single warning.
  if (!standard && warnedAxes_.insert(std::string(name)).second)
    Log::Warning("input axis \"" + std::string(name) + "\" is not a standard axis and was never set; it reads 0");
  return 0;
}

// ---------------------------------------------------------------- facade

InputService* Input::Service() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->GetService<InputService>() : nullptr;
}

namespace {
// The facade's calls: the input service, or null after the one log line for its absence.
InputService* Reached() {
  InputService* s = Input::Service();
  if (!s)
    ReportMissingService(Engine::CurrentOrNull(), "InputService", "input reads as nothing (no touches, keys or axes)");
  return s;
}
}  // namespace

int Input::touchCount() {
  InputService* s = Reached();
  return s ? static_cast<int>(s->touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
  InputService* s = Reached();
  // Without the service the count is 0, so every index is refused and logged here.
  int n = s ? static_cast<int>(s->touches().size()) : 0;
  if (index < 0 || index >= n) {
    Log::Error("Input::GetTouch(" + std::to_string(index) + "): there are " + std::to_string(n) + " touches");
    return Touch{};
  }
  return s->touches()[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
  // Static because the function returns a reference, which has to outlive the call when there is
  // no service.
  static const std::vector<Touch> none;
  InputService* s = Reached();
  return s ? s->touches() : none;
}

Vector2 Input::pointerPosition() {
  InputService* s = Reached();
  return s ? s->pointerPosition() : Vector2{};
}
bool Input::pointerHeld() {
  InputService* s = Reached();
  return s && s->pointerHeld();
}
bool Input::pointerDown() {
  InputService* s = Reached();
  return s && s->pointerDown();
}
bool Input::pointerUp() {
  InputService* s = Reached();
  return s && s->pointerUp();
}
Vector2 Input::pointerDelta() {
  InputService* s = Reached();
  return s ? s->pointerDelta() : Vector2{};
}
float Input::GetAxis(std::string_view name) {
  InputService* s = Reached();
  return s ? s->GetAxis(name) : 0.0f;
}
void Input::SetCursorLocked(bool locked) {
  if (InputService* s = Reached()) s->SetCursorLocked(locked);
}
bool Input::cursorLocked() {
  InputService* s = Reached();
  return s && s->cursorLocked();
}
bool Input::GetKey(Key key) {
  InputService* s = Reached();
  // The bound is tested before the service is asked, so a value from Count up reads as not held.
  // GetKeyDown and GetKeyUp do the same.
  return s && key < Key::Count && s->GetKey(key);
}
bool Input::GetKeyDown(Key key) {
  InputService* s = Reached();
  return s && key < Key::Count && s->GetKeyDown(key);
}
bool Input::GetKeyUp(Key key) {
  InputService* s = Reached();
  return s && key < Key::Count && s->GetKeyUp(key);
}

int Screen::width() {
  InputService* s = Reached();
  // Without the service the default size is given, so callers still get the dimensions a screen
  // would start from.
  return s ? s->screenWidth() : InputService::kDefaultWidth;
}
int Screen::height() {
  InputService* s = Reached();
  return s ? s->screenHeight() : InputService::kDefaultHeight;
}

}  // namespace rt
