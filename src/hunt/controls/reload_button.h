// The on-screen reload button: reloads the rig's current rifle while the hunt runs (the R key
// does the same on desktop; an emptied magazine reloads by itself).
#pragma once
#include "platform/core/runtime.h"

class GunHanddle;

class ReloadButton : public rt::Behaviour {
 public:
  GunHanddle* rig = nullptr;  // scene: the rifle handler

  // Starts a reload of the current rifle unless the hunt is stopped, the rifle is busy or its
  // magazine is already full.
  void Reload();
  static void Reflect(rt::ClassBuilder<ReloadButton>& c);
};
