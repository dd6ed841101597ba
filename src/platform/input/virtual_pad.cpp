// The software gamepad on SDL's virtual joystick.
#include "platform/input/virtual_pad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace rt {
namespace {
// Feeds a software gamepad into SDL, so that its state comes back out as ordinary controller
// input. Plug attaches the virtual device and then opens it, and a caller gets a pad only when
// both steps worked. The setters write buttons and axes through the opened joystick, turning Key
// values into SDL button numbers and stick positions into signed 16-bit axis values, and the
// destructor closes and detaches the device.
SDL_Joystick* Stick(void* j) { return static_cast<SDL_Joystick*>(j); }

// The two triggers are absent because SDL treats them as axes; SetButton handles them before it
// asks here.
int ButtonOf(Key key) {
  switch (key) {
    case Key::PadA: return SDL_CONTROLLER_BUTTON_A;
    case Key::PadB: return SDL_CONTROLLER_BUTTON_B;
    case Key::PadX: return SDL_CONTROLLER_BUTTON_X;
    case Key::PadY: return SDL_CONTROLLER_BUTTON_Y;
    case Key::PadBack: return SDL_CONTROLLER_BUTTON_BACK;
    case Key::PadStart: return SDL_CONTROLLER_BUTTON_START;
    case Key::PadLeftShoulder: return SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
    case Key::PadRightShoulder: return SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
    case Key::PadLeftStick: return SDL_CONTROLLER_BUTTON_LEFTSTICK;
    case Key::PadRightStick: return SDL_CONTROLLER_BUTTON_RIGHTSTICK;
    case Key::PadUp: return SDL_CONTROLLER_BUTTON_DPAD_UP;
    case Key::PadDown: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
    case Key::PadLeft: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    case Key::PadRight: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    default: return SDL_CONTROLLER_BUTTON_INVALID;
  }
}

// Clamping comes first so that the cast cannot overflow: 0.5 gives 16384, while 1 and anything
// above it give 32767.
Sint16 Raw(float v) { return static_cast<Sint16>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }
}  // namespace

std::unique_ptr<VirtualPad> VirtualPad::Plug(std::string* error) {
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
    *error = "no game controller subsystem (open the window first)";
    return nullptr;
  }
  std::unique_ptr<VirtualPad> pad(new VirtualPad());
  // SDL gives a virtual pad of this type the standard layout: buttons and axes in the order of
  // SDL_GameControllerButton and SDL_GameControllerAxis.
  pad->deviceIndex_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
  if (pad->deviceIndex_ < 0) {
    *error = std::string("no virtual pad: ") + SDL_GetError();
    return nullptr;
  }
  pad->joystick_ = SDL_JoystickOpen(pad->deviceIndex_);
  if (!pad->joystick_) {
    *error = std::string("cannot open the virtual pad: ") + SDL_GetError();
    // There is no opened joystick to take an instance ID from here, so the index just returned by
    // the attach is used.
    SDL_JoystickDetachVirtual(pad->deviceIndex_);
    return nullptr;
  }
  // The triggers rest at their lowest.
  SDL_JoystickSetVirtualAxis(Stick(pad->joystick_), SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
  SDL_JoystickSetVirtualAxis(Stick(pad->joystick_), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
  return pad;
}

VirtualPad::~VirtualPad() {
  // The ID must be read before the close, which ends the handle's life. The loop then searches by
  // ID because device indices shift when other joysticks come or go, so the index kept from Plug
  // may be stale.
  const SDL_JoystickID id = SDL_JoystickInstanceID(Stick(joystick_));
  SDL_JoystickClose(Stick(joystick_));
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
}

void VirtualPad::SetButton(Key key, bool down) {
  if (key == Key::PadLeftTrigger || key == Key::PadRightTrigger) {
    SDL_JoystickSetVirtualAxis(
        Stick(joystick_),
        key == Key::PadLeftTrigger ? SDL_CONTROLLER_AXIS_TRIGGERLEFT : SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
        down ? 32767 : -32768);
    return;
  }
  // Keys that are not pad buttons come back as invalid and are ignored.
  if (const int button = ButtonOf(key); button != SDL_CONTROLLER_BUTTON_INVALID)
    SDL_JoystickSetVirtualButton(Stick(joystick_), button, down ? 1 : 0);
}

void VirtualPad::SetStick(bool right, Vector2 position) {
  SDL_JoystickSetVirtualAxis(Stick(joystick_), right ? SDL_CONTROLLER_AXIS_RIGHTX : SDL_CONTROLLER_AXIS_LEFTX,
                             Raw(position.x));
  // SDL's stick axes grow downwards, so y is negated: fully up (1) is written as -32767.
  SDL_JoystickSetVirtualAxis(Stick(joystick_), right ? SDL_CONTROLLER_AXIS_RIGHTY : SDL_CONTROLLER_AXIS_LEFTY,
                             Raw(-position.y));
}

}  // namespace rt
