// SDL events to input service events.
#include "platform/input/sdl_input_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace rt {
namespace {

// The game's key for an SDL key, or Key::None.
Key KeyOf(SDL_Keycode k) {
  // SDL's letter codes are the lower-case ASCII values and run without gaps, so the offset from
  // SDLK_a picks the key: SDLK_c is 2 past SDLK_a and gives Key::C. This holds while A to Z stay
  // together and in order in the Key enum.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  // The same offset rule for digits: SDLK_7 gives Key::Alpha7, so Alpha0 to Alpha9 must stay
  // consecutive too.
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LALT: return Key::LeftAlt;
    case SDLK_RALT: return Key::RightAlt;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android's Back key: the same as Esc
    case SDLK_TAB: return Key::Tab;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_UP: return Key::UpArrow;
    case SDLK_DOWN: return Key::DownArrow;
    case SDLK_LEFT: return Key::LeftArrow;
    case SDLK_RIGHT: return Key::RightArrow;
    default: return Key::None;
  }
}

// Mouse motion in pixels becomes this much of the "Mouse X" and "Mouse Y" axes.
constexpr float kMouseAxisPerPixel = 0.1f;
// One notch of the wheel is this much of "Mouse ScrollWheel".
constexpr float kWheelPerNotch = 0.1f;

// A button without a case gives Key::None, which Poll skips. The triggers have no case here
// because SDL reports them as axes; PollPads makes keys of them.
Key PadKeyOf(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
    case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
    case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
    case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
    case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
    case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return Key::PadLeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return Key::PadRightStick;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
    default: return Key::None;
  }
}

// SDL's axes run from -32768 to 32767, so the lowest reading divided by 32767 falls just below -1
// and is clamped. Triggers rest at 0 and reach 1.
float AxisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
  return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f);
}

}  // namespace

// What has to be remembered between polls. Pads are keyed by SDL's instance id, which is what a
// removal event carries. The flags and stickStep hold what was last sent for the triggers and the
// stick, so PollPads can send key changes instead of repeating a held state.
struct SdlInputBackend::Pads {
  std::map<SDL_JoystickID, SDL_GameController*> open;
  bool leftTrigger = false, rightTrigger = false;
  Key stickStep = Key::None;  // the cross's key the left stick holds in a menu
};

SdlInputBackend::SdlInputBackend() : events_(new std::vector<SDL_Event>()), pads_(new Pads()) {}
// The map owns its opened controllers, so they are closed before the map is deleted.
SdlInputBackend::~SdlInputBackend() {
  for (auto& [id, pad] : pads_->open) SDL_GameControllerClose(pad);
  delete pads_;
  delete events_;
}

int SdlInputBackend::padCount() const { return static_cast<int>(pads_->open.size()); }

// The dead zone is round: the stick's length is shortened and stretched, and its direction is
// kept. A raw (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5 on x. A corner reading of (1, 1) has length
// 1.41, is capped at 1 and comes out as about (0.71, 0.71).
Vector2 SdlInputBackend::StickValue(float x, float y) {
  const float length = std::hypot(x, y);
  // Returning here also keeps the division by length below away from zero, and the negated test
  // catches a length that is not a number.
  if (!(length > kPadDeadZone)) return {};
  const float stretched = std::min(1.0f, (length - kPadDeadZone) / (1.0f - kPadDeadZone));
  return {x / length * stretched, y / length * stretched};
}

// Window sizes of 0 or less become 1, as MousePosition divides by them. A missing drawable size
// falls back to the window's, which makes the scale 1. The game's area depends on the drawable, so
// it is worked out again on each call.
void SdlInputBackend::SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  windowW_ = windowWidth > 0 ? windowWidth : 1;
  windowH_ = windowHeight > 0 ? windowHeight : 1;
  drawableW_ = drawableWidth > 0 ? drawableWidth : windowW_;
  drawableH_ = drawableHeight > 0 ? drawableHeight : windowH_;
  area_ = GameScreenIn(drawableW_, drawableH_);
}

// Scales to the drawable, flips y, then moves the origin to the corner of the game's area. With a
// 1000 by 500 drawable and the area at (100, 0), a touch at (0.5, 0.25) lands at (400, 375).
// Nothing is clamped, so a touch outside the area can give negative or too large positions.
Vector2 SdlInputBackend::FingerPosition(float x, float y) const {
  return {x * static_cast<float>(drawableW_) - static_cast<float>(area_.x),
          (1.0f - y) * static_cast<float>(drawableH_) - static_cast<float>(area_.y)};
}

// With an 800 by 600 window, a 1600 by 1200 drawable and the area at (0, 0), the scale is 2 and
// the mouse at (0, 0) lands at (1, 1199).
Vector2 SdlInputBackend::MousePosition(int x, int y) const {
  const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
  const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
  // The pixel's centre, so that a click on the top row is inside the screen.
  return {(static_cast<float>(x) + 0.5f) * sx - static_cast<float>(area_.x),
          static_cast<float>(drawableH_) - (static_cast<float>(y) + 0.5f) * sy - static_cast<float>(area_.y)};
}

// The kinds let through here match the cases in Poll; a new kind needs a line in both.
void SdlInputBackend::Queue(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return;
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: break;
    default: return;
  }
  // The event is copied, since it has to last until the next Poll. None of the kinds let through
  // carries a pointer, so a plain copy is enough.
  events_->push_back(e);
}

// Events are replayed in the order they arrived, then the pads' current state is read, then the
// mouse and keyboard axes are set. The screen size goes first, so the service has it before any
// position measured in that area.
void SdlInputBackend::Poll(InputService& input) {
  input.SetScreenSize(area_.width, area_.height);
  // Motion and wheel are summed from zero on each poll. An axis holds until it is set again, so a
  // poll without motion must still write 0 below or the view would keep turning.
  float mouseX = 0, mouseY = 0;
  wheel_ = 0;
  for (const SDL_Event& e : *events_) {
    switch (e.type) {
      case SDL_FINGERDOWN: {
        // The device is part of the key because two touch devices may use the same finger id.
        const std::pair<std::int64_t, std::int64_t> key{e.tfinger.touchId, e.tfinger.fingerId};
        if (fingers_.count(key)) break;
        const int id = input.FreeFingerId();
        // The finger is remembered once the service accepts it. After a refusal, its later motion
        // and lift find no entry and are ignored.
        if (input.BeginTouch(id, FingerPosition(e.tfinger.x, e.tfinger.y))) fingers_[key] = id;
        break;
      }
      case SDL_FINGERMOTION: {
        auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it != fingers_.end()) input.MoveTouch(it->second, FingerPosition(e.tfinger.x, e.tfinger.y));
        break;
      }
      case SDL_FINGERUP: {
        auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
        if (it == fingers_.end()) break;
        input.EndTouch(it->second, FingerPosition(e.tfinger.x, e.tfinger.y));
        // Forgetting the pair lets the same SDL finger come down again as a new touch.
        fingers_.erase(it);
        break;
      }
      case SDL_MOUSEMOTION:
        mouseX += static_cast<float>(e.motion.xrel);
        mouseY -= static_cast<float>(e.motion.yrel);  // up is positive
        // While the window holds the mouse the pointer stays put, but the relative motion above
        // still feeds the axes.
        if (!input.cursorLocked()) input.PointerMove(MousePosition(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        if (e.button.button == SDL_BUTTON_LEFT && input.cursorLocked()) {
          // A held mouse has no place on the screen: its button is a key, not a press.
          if (down) input.KeyDown(Key::Mouse0);
          else input.KeyUp(Key::Mouse0);
        } else if (e.button.button == SDL_BUTTON_LEFT) {
          const Vector2 at = MousePosition(e.button.x, e.button.y);
          if (down) input.PointerDown(at);
          else input.PointerUp(at);
        } else if (e.button.button == SDL_BUTTON_RIGHT || e.button.button == SDL_BUTTON_MIDDLE) {
          const Key k = e.button.button == SDL_BUTTON_RIGHT ? Key::Mouse1 : Key::Mouse2;
          if (down) input.KeyDown(k);
          else input.KeyUp(k);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        // With a flipped ("natural") direction SDL reports the opposite sign, so it is turned
        // back. Three notches in one frame add up to 0.3.
        wheel_ +=
            static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y) * kWheelPerNotch;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // SDL repeats key-down events for a held key; the service refuses a second down, so the
        // repeats stop here.
        if (e.key.repeat) break;
        // Uses the key's label under the current layout, unlike the Horizontal and Vertical axes
        // below, which go by physical position.
        const Key k = KeyOf(e.key.keysym.sym);
        if (k == Key::None) break;
        if (e.type == SDL_KEYDOWN) input.KeyDown(k);
        else input.KeyUp(k);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // In an added event, which is a device index, good for opening the pad; in a removed event
        // it is the instance id. The instance id is therefore fetched here to serve as the map's
        // key.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (pads_->open.count(id)) {
            SDL_GameControllerClose(pad);  // SDL opens a pad once and counts; ours is open already
          } else {
            pads_->open[id] = pad;
            const char* name = SDL_GameControllerName(pad);
            Log::Info(std::string("gamepad: ") + (name ? name : "unnamed"));
          }
        } else {
          Log::Warning(std::string("gamepad: cannot open it: ") + SDL_GetError());
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_->open.find(e.cdevice.which); it != pads_->open.end()) {
          SDL_GameControllerClose(it->second);
          pads_->open.erase(it);
          // What the pad held lets go, so that no trigger or button stays down.
          if (pads_->open.empty())
            for (int k = static_cast<int>(Key::PadA); k < static_cast<int>(Key::Count); ++k)
              if (input.GetKey(static_cast<Key>(k))) input.KeyUp(static_cast<Key>(k));
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const Key k = PadKeyOf(e.cbutton.button);
        if (k == Key::None) break;
        if (e.type == SDL_CONTROLLERBUTTONDOWN) input.KeyDown(k);
        else input.KeyUp(k);
        break;
      }
      default: break;
    }
  }
  events_->clear();
  // Runs after the events, so a pad that was added or removed in this batch is already counted.
  PollPads(input);
  input.SetAxis("Mouse X", mouseX * kMouseAxisPerPixel);
  input.SetAxis("Mouse Y", mouseY * kMouseAxisPerPixel);
  input.SetAxis("Mouse ScrollWheel", wheel_);
  // Arrows and WASD, as held at the end of the last frame's events.
  const Uint8* held = SDL_GetKeyboardState(nullptr);
  // Opposite directions cancel and two keys for the same direction count once: Left with D gives
  // 0, Right with D gives 1.
  const auto axis = [&](SDL_Scancode neg1, SDL_Scancode neg2, SDL_Scancode pos1, SDL_Scancode pos2) {
    return static_cast<float>((held[pos1] || held[pos2]) ? 1 : 0) -
           static_cast<float>((held[neg1] || held[neg2]) ? 1 : 0);
  };
  input.SetAxis("Horizontal", axis(SDL_SCANCODE_LEFT, SDL_SCANCODE_A, SDL_SCANCODE_RIGHT, SDL_SCANCODE_D));
  input.SetAxis("Vertical", axis(SDL_SCANCODE_DOWN, SDL_SCANCODE_S, SDL_SCANCODE_UP, SDL_SCANCODE_W));
}

// Reads the pads' current state instead of events, and finds key changes by comparing it with what
// pads_ remembers.
void SdlInputBackend::PollPads(InputService& input) {
  // Every pad's sticks and triggers: the one pushed furthest counts.
  Vector2 left, right;
  float leftTrigger = 0, rightTrigger = 0;
  for (const auto& [id, pad] : pads_->open) {
    // SDL's stick y grows downwards, so it is negated to make up positive.
    const Vector2 l = StickValue(AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_LEFTY));
    const Vector2 r =
        StickValue(AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX), -AxisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    // Compared by whole length, so x and y come from the same pad. The triggers below are each
    // taken on their own and may come from different pads.
    if (l.magnitude() > left.magnitude()) left = l;
    if (r.magnitude() > right.magnitude()) right = r;
    leftTrigger = std::max(leftTrigger, AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    rightTrigger = std::max(rightTrigger, AxisValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }
  if (pads_->open.empty() && !pads_->leftTrigger && !pads_->rightTrigger && pads_->stickStep == Key::None) return;
  input.SetAxis(kPadLeftX, left.x);
  input.SetAxis(kPadLeftY, left.y);
  input.SetAxis(kPadRightX, right.x);
  input.SetAxis(kPadRightY, right.y);
  // Between the two thresholds the key keeps its state: a pull to 0.55 presses it, easing to 0.4
  // keeps it down and 0.3 lets it go. The flag changes when the service accepts the key, so a
  // refused press is tried again at the next poll.
  auto trigger = [&](float value, bool* down, Key key) {
    if (!*down && value > kTriggerDown && input.KeyDown(key)) *down = true;
    else if (*down && value < kTriggerUp && input.KeyUp(key)) *down = false;
  };
  trigger(leftTrigger, &pads_->leftTrigger, Key::PadLeftTrigger);
  trigger(rightTrigger, &pads_->rightTrigger, Key::PadRightTrigger);
  // In a menu the left stick steps the focus as the cross does; in a running hunt it aims.
  Key step = Key::None;
  // The dead zone is already out of this value, so 0.6 here is a raw push of 0.2 + 0.6 * 0.8 =
  // 0.68 along one axis. The larger axis wins: (0.7, -0.3) gives PadRight, and a tie goes to up or
  // down.
  if (!input.cursorLocked() && std::max(std::abs(left.x), std::abs(left.y)) > kStickStep)
    step = std::abs(left.x) > std::abs(left.y) ? (left.x > 0 ? Key::PadRight : Key::PadLeft)
                                               : (left.y > 0 ? Key::PadUp : Key::PadDown);
  // Holding the stick one way is a single press. On a change of direction the old key is let go
  // before the new one goes down, and once the cursor is locked step is None, which releases a
  // step still held.
  if (step != pads_->stickStep) {
    if (pads_->stickStep != Key::None) input.KeyUp(pads_->stickStep);
    if (step != Key::None) input.KeyDown(step);
    pads_->stickStep = step;
  }
}

}  // namespace rt
