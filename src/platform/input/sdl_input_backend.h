// The windowed game's input: SDL's touch, mouse, wheel and keyboard events turned into the
// input service's events, positions flipped to bottom-left pixels of the drawable. The window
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

  // Where an SDL touch's normalised position (0..1, top-down) lands in drawable pixels.
  Vector2 FingerPosition(float x, float y) const;
  // Where a mouse position (window units, top-down) lands in drawable pixels.
  Vector2 MousePosition(int x, int y) const;

 private:
  std::vector<SDL_Event>* events_;  // kept behind a pointer so this header names no SDL type
  std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (device, finger) -> our id
  int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
  ScreenArea area_;  // the game's screen in the drawable (letterboxed in a portrait window)
  float wheel_ = 0;
};

}  // namespace rt
