// The hunt's mouse and keyboard: while a hunt runs the mouse is held by the window and turns
// the view (upside down when the player asks), the fire key (the left button unless rebound,
// hunt/controls/key_bindings.h) fires, the scope key (the right button) or the wheel works the scope and
// the reload key (R) reloads (Esc is the back key's: it presses the pause button, rt::BackKey);
// the mouse is let go on the pause and result panels. Also lays the fire control, the zoom and
// reload buttons and the rounds out on the left for left-handed players, and the health on the
// right, and gives the rig's cameras the player's hip field of view. Reads only the platform's
// input facade, so scenario scripts drive it as the window does.
#pragma once
#include "platform/core/runtime.h"
#include "platform/core/service.h"

class FPSInputController;
class GUI_Controller;

class DesktopControls : public rt::Service {
 public:
  // Mouse axis units to the rig's look input (reference pixels).
  static constexpr float kLookPerAxisUnit = 10.0f;

  explicit DesktopControls(rt::World& world) : world_(world) {}
  // After the input and the widgets (step 2): presses of on-screen buttons come first.
  void OnFrameStart() override;
  void OnSceneLoaded(rt::Scene& scene) override;
  void OnObjectsDestroyed() override { Find(); }

  // The stored look speed as a factor (1 is the standard speed), kept within its range.
  static float LookSensitivity();
  // -1 when the player turned the look upside down, else 1: the factor of the look's up.
  static float LookUp();
  // The stored hip field of view in degrees, kept within its range.
  static int FieldOfView();

 private:
  void Find();
  rt::World& world_;
  FPSInputController* rig_ = nullptr;
  GUI_Controller* hunt_ = nullptr;
};
