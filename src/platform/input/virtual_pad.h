// A gamepad made in software (SDL's virtual joystick, with the game controller layout): it
// reaches the game exactly as a plugged-in pad does, through the window's events. Tests and the
// hunting bot play with it.
#pragma once
#include <memory>
#include <string>

#include "platform/input/input.h"

namespace rt {

class VirtualPad {
 public:
  // Plugs a pad in (SDL's game controller subsystem must be on: a window is open); nullptr
  // with the reason when SDL cannot make one.
  static std::unique_ptr<VirtualPad> Plug(std::string* error);
  ~VirtualPad();  // unplugs it
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Holds or lets go of a Pad key's button; the triggers are pulled all the way or let go.
  void SetButton(Key padKey, bool down);
  // A stick's raw position, -1..1 each way, right and up positive (before the dead zone).
  void SetStick(bool right, Vector2 position);

 private:
  VirtualPad() = default;
  int deviceIndex_ = -1;
  void* joystick_ = nullptr;  // SDL_Joystick, opened to set its state
};

}  // namespace rt
