// A menu showcase camera: while the pointer is held it turns about the up axis with the
// pointer's horizontal movement; otherwise it lets the scene turn it.
#pragma once
#include "platform/core/runtime.h"

class Cameramove_New : public rt::Behaviour {
 public:
  float x = 0;             // degrees of yaw
  bool AutoRotate = true;  // the pointer is not held
  float xSpeed = 200;

  void Update() override;
  static void Reflect(rt::ClassBuilder<Cameramove_New>& c);
};
