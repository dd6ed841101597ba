// The rig's input controller: the fire button's handler, which fires and raises the shot
// signal every creature polls, and the look input from the left half of the screen.
#pragma once
#include "platform/core/runtime.h"

class FPSInputController : public rt::Behaviour {
 public:
  // The shot signal: down when a hunting scene starts, up from the first accepted press of
  // the fire button for the rest of the scene.
  static bool firestatus;
  // The shot count: strikes on colliders without a hit receiver (ground, scenery).
  static int firecount;

  static void Reflect(rt::ClassBuilder<FPSInputController>& c);
};
