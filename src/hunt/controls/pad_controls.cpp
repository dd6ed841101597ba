// A gamepad onto the rig's controls.
#include "hunt/controls/pad_controls.h"

#include <cmath>

#include "hunt/controls/desktop_controls.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "platform/input/input.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/ui/widgets.h"

// At the start of each frame turns the pad's sticks and buttons into calls on the rig and the
// hunt. Both pointers are looked up on scene load and again after objects are destroyed, so they
// must not be kept elsewhere. Nothing is passed on unless both are active, the hunt is not stopped
// and no full-screen widget covers it.
DINO_SERVICE(PadControls)

namespace {
// Squares the push but keeps its sign: -0.5 gives -0.25.
float Curve(float v) { return v * std::abs(v); }
}  // namespace

void PadControls::Find() {
  rig_ = world_.FindObjectOfType<FPSInputController>(true);
  hunt_ = world_.FindObjectOfType<GUI_Controller>(true);
}

void PadControls::OnSceneLoaded(rt::Scene& /*scene*/) { Find(); }

void PadControls::OnFrameStart() {
  const auto* widgets = world_.GetService<rt::WidgetService>();
  const bool covered = widgets && widgets->ScreenCovered();
  const bool running = rig_ && hunt_ && rig_->isActiveAndEnabled() && hunt_->isActiveAndEnabled() &&
                       !GUI_Controller::gameover && !covered;
  if (!running) return;
  if (rt::Input::GetKeyDown(rt::Key::PadStart)) {
    hunt_->PasueBtn();
    rt::Input::SetCursorLocked(false);
    // Leaves at once so that a trigger pressed in the same frame does not fire into the pause.
    return;
  }
  // The sensitivity test also protects the division below.
  if (FPSController* motor = rig_->FPSmotor; motor && motor->sensitivity > 0) {
    const float dt = rt::Time::deltaTime();
    const float up = DesktopControls::LookUp();
    const rt::Vector2 look{Curve(rt::Input::GetAxis(rt::kPadRightX)), Curve(rt::Input::GetAxis(rt::kPadRightY)) * up};
    const rt::Vector2 aim{Curve(rt::Input::GetAxis(rt::kPadLeftX)), Curve(rt::Input::GetAxis(rt::kPadLeftY)) * up};
    // Degrees this frame, as the motor's look input (its sensitivity is degrees per unit).
    const rt::Vector2 degrees =
        (look * kLookDegreesPerSecond + aim * kAimDegreesPerSecond) * (dt * DesktopControls::LookSensitivity());
    // Added to what is already there, so other look input of the frame is kept. A full right stick
    // for 0.02 s at look factor 1 is 1.8 degrees, or 0.9 units at sensitivity 2.
    motor->mouseDirection = motor->mouseDirection + degrees * (1.0f / motor->sensitivity);
  }
  if (rt::Input::GetKeyDown(rt::Key::PadRightTrigger)) rig_->ShootBtn();
  GunHanddle* guns = rig_->gunHanddle;
  // Firing comes before this check, so it does not depend on the rifle handler.
  if (!guns) return;
  if (rt::Input::GetKeyDown(rt::Key::PadLeftTrigger)) guns->Zoom();  // in, and out again
  if (rt::Input::GetKeyDown(rt::Key::PadX) && guns->CurrentGun) guns->CurrentGun->Reload();
}
