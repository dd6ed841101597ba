// Esc and the phone's Back key: one press of the top-most open panel's back button. A panel,
// dialog or button that answers Back carries a BackKey; the one drawn on top of all those shown
// decides what Back does, so closing a dialog, pausing and resuming the hunt and asking to quit
// from the main menu are one rule written into the scenes.
#pragma once
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

namespace rt {

class Engine;

class BackKey : public Component {
 public:
  // The button Back presses while this object is the top-most shown BackKey; unset, the button
  // on this object. With neither, Back does nothing while it is on top (a card that only its
  // own buttons close, such as the hunt's briefing).
  Button* button = nullptr;

  // The button Back would press now (nullptr when it does nothing): that of the top-most active
  // BackKey, if pressable. Top-most: the highest canvas sorting order, then the last in drawing
  // (file) order. Nothing while a full-screen cover (an ad) takes the input.
  static Button* Target(Engine& engine);
  // Presses it; false when Back does nothing now.
  static bool Press(Engine& engine);

  static void Reflect(ClassBuilder<BackKey>& c);
};

}  // namespace rt
