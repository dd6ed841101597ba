// Turns its object about the world's up axis by a fixed angle every frame, whatever the frame
// time: a showcase or benchmark camera that sweeps the same views on every machine.
#pragma once
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"

namespace rt {

class TurningView : public Behaviour {
 public:
  float turnPerFrame = 0.005f;  // radians a frame; positive turns from +z towards +x

  void Update() override;
  static void Reflect(ClassBuilder<TurningView>& c);
};

}  // namespace rt
