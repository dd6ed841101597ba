// The windowed game's input: SDL's touch, mouse, wheel, keyboard and gamepad events turned into
// the input service's events, positions flipped to bottom-left pixels of the drawable. Gamepads
// come through SDL's game controller API (its mapping database, SDL_GAMECONTROLLERCONFIG for
// more): buttons and triggers as the Pad keys, sticks as the Pad axes. The window
// hands it every input event it pumps; the service takes them at the next input step.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/input/input.h"

union SDL_Event;

namespace rt {

class SdlInputBackend : public InputBackend {
 public:
  SdlInputBackend();
  ~SdlInputBackend() override;

  // The window's size in its own units (what mouse events use) and its drawable's size in
  // pixels (what the game sees); they differ on high-density screens.
  void SetWindowSize(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  // Keeps an input event for the next poll; other events are ignored. Mouse events that SDL
  // makes up from touches are dropped here, so a tap presses once.
  void Queue(const SDL_Event& event);
  void Poll(InputService& input) override;

  // A stick pushed this far in a menu (the game not holding the mouse) moves the focus as the
  // pad's cross does.
  static constexpr float kStickStep = 0.6f;
  // A trigger is down once pulled past half, and up again below a third (no chatter between).
  static constexpr float kTriggerDown = 0.5f, kTriggerUp = 0.33f;
  // The sticks' dead zone (kPadDeadZone) taken out of a raw position (-1..1 each way, as the pad reports it).
  static Vector2 StickValue(float x, float y);
  int padCount() const;

  // Where an SDL touch's normalised position (0..1, top-down) lands in drawable pixels.
  Vector2 FingerPosition(float x, float y) const;
  // Where a mouse position (window units, top-down) lands in drawable pixels.
  Vector2 MousePosition(int x, int y) const;

 private:
  void PollPads(InputService& input);
  std::vector<SDL_Event>* events_;  // kept behind a pointer so this header names no SDL type
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (device, finger) -> our id
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  ScreenArea area_;  // the game's screen in the drawable (letterboxed in a portrait window)
  float wheel_ = 0;
  struct Pads;
  Pads* pads_;  // the open gamepads and what they hold; behind a pointer as events_ is
};

}  // namespace rt
