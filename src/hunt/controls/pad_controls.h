// The hunt's gamepad: while a hunt runs the right stick looks round, the left stick moves the
// aim finely, the right trigger fires, the left trigger raises and lowers the scope, X
// reloads and Start presses the pause; on the pause, briefing and result panels the pad moves
// the focus between their buttons and A presses it (the widgets' focus). Reads only the
// platform's input facade, so scenario scripts drive it as a pad does.
#pragma once
#include "platform/core/runtime.h"
#include "platform/core/service.h"

class FPSInputController;
class GUI_Controller;

class PadControls : public rt::Service {
 public:
  // Degrees per second of turn with a stick pushed all the way (at the standard look speed);
  // the response is the square of the push, so small pushes turn finely.
  static constexpr float kLookDegreesPerSecond = 90.0f;
  static constexpr float kAimDegreesPerSecond = 15.0f;

  explicit PadControls(rt::World& world) : world_(world) {}
  // After the widgets and the desktop controls, which decide whether the hunt runs.
  void OnFrameStart() override;
  void OnSceneLoaded(rt::Scene& scene) override;
  void OnObjectsDestroyed() override { Find(); }

 private:
  void Find();
  rt::World& world_;
  FPSInputController* rig_ = nullptr;
  GUI_Controller* hunt_ = nullptr;
};
