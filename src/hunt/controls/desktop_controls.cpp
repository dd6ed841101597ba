// Mouse and keyboard onto the rig's controls.
#include "hunt/controls/desktop_controls.h"

#include <algorithm>

#include "hunt/controls/buttons.h"
#include "hunt/controls/key_bindings.h"
#include "hunt/controls/reload_button.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/player_health.h"
#include "hunt/screen/hunt_hud.h"
#include "platform/host/app_pause.h"
#include "platform/input/input.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "progress/keys.h"

DINO_SERVICE(DesktopControls)

namespace {
// Leaving the game (a phone call, the window losing focus) pauses a running hunt as its pause
// button does.
const bool pausesHunt = rt::AppPause::Register("hunt", [](rt::World& world) {
  auto* hunt = world.FindObjectOfType<GUI_Controller>();
  if (hunt && !GUI_Controller::gameover) hunt->PasueBtn();
});
}  // namespace

float DesktopControls::LookSensitivity() {
  const int percent = rt::Prefs::GetInt(keys::kLookSensitivity, keys::kDefaultLookSensitivity);
  return static_cast<float>(std::clamp(percent, keys::kMinLookSensitivity, keys::kMaxLookSensitivity)) / 100.0f;
}

float DesktopControls::LookUp() { return rt::Prefs::GetInt(keys::kInvertY) == 1 ? -1.0f : 1.0f; }

int DesktopControls::FieldOfView() {
  return std::clamp(rt::Prefs::GetInt(keys::kFieldOfView, keys::kDefaultFieldOfView), keys::kMinFieldOfView,
                    keys::kMaxFieldOfView);
}

void DesktopControls::Find() {
  rig_ = world_.FindObjectOfType<FPSInputController>(true);
  hunt_ = world_.FindObjectOfType<GUI_Controller>(true);
}

void DesktopControls::OnSceneLoaded(rt::Scene& /*scene*/) {
  Find();
  // The player's hip view, for every rig camera of the scene (the scope narrows it as before).
  for (FPSCamera* camera : world_.FindObjectsOfType<FPSCamera>(true)) {
    camera->NormalFieldOfView = static_cast<float>(FieldOfView());
    if (!camera->ScopeOverlay) camera->FieldOfView = camera->NormalFieldOfView;
  }
  if (rt::Prefs::GetInt(keys::kLeftHanded) != 1) return;
  // Left-handed: the fire control and what sits with it (the zoom and reload buttons, the
  // rounds) change sides, mirrored about the middle.
  auto mirror = [](rt::Object& o) {
    auto* r = o.GetComponent<rt::RectTransform>();
    if (!r) return;
    const float minX = r->anchorMin.x;
    r->anchorMin.x = 1 - r->anchorMax.x;
    r->anchorMax.x = 1 - minX;
    r->pivot.x = 1 - r->pivot.x;
    r->anchoredPosition.x = -r->anchoredPosition.x;
  };
  for (Buttons* b : world_.FindObjectsOfType<Buttons>(true))
    if (b->btn_Name == "Fire" || b->btn_Name == "Zoom") mirror(b->gameObject());
  for (ReloadButton* b : world_.FindObjectsOfType<ReloadButton>(true)) mirror(b->gameObject());
  for (HuntHud* hud : world_.FindObjectsOfType<HuntHud>(true))
    if (hud->rounds && hud->rounds->transform().parent()) mirror(hud->rounds->transform().parent()->gameObject());
  // The health read-out takes the corner the fire control left.
  for (PlayerHealth* health : world_.FindObjectsOfType<PlayerHealth>(true))
    if (health->pHealth && health->pHealth->transform().parent())
      mirror(health->pHealth->transform().parent()->gameObject());
}

void DesktopControls::OnFrameStart() {
  // An open full-screen ad takes the input: the mouse is let go so that the player can close it.
  const auto* widgets = world_.GetService<rt::WidgetService>();
  const bool covered = widgets && widgets->ScreenCovered();
  const bool running = rig_ && hunt_ && rig_->isActiveAndEnabled() && hunt_->isActiveAndEnabled() &&
                       !GUI_Controller::gameover && !covered;
  // Held while the hunt runs; let go on the pause, the briefing and the result panels.
  if (rt::Input::cursorLocked() != running) rt::Input::SetCursorLocked(running);
  if (!running) return;
  // The kill camera's moment: a click skips it (HuntHud) rather than firing or turning the view.
  if (HuntHud::KillCameraHolds(world_)) return;
  if (FPSController* motor = rig_->FPSmotor) {
    const float k = kLookPerAxisUnit * LookSensitivity();
    motor->mouseDirection = motor->mouseDirection +
                            rt::Vector2{rt::Input::GetAxis("Mouse X"), rt::Input::GetAxis("Mouse Y") * LookUp()} * k;
  }
  if (rt::Input::GetKeyDown(KeyBindings::KeyOf(KeyBindings::Action::Fire))) rig_->ShootBtn();
  GunHanddle* guns = rig_->gunHanddle;
  if (!guns) return;
  const float wheel = rt::Input::GetAxis("Mouse ScrollWheel");
  const FPSCamera* camera = FPSCamera::Active(&world_);
  const bool scoped = camera && camera->ScopeOverlay;
  if (rt::Input::GetKeyDown(KeyBindings::KeyOf(KeyBindings::Action::Scope))) guns->Zoom();
  else if (wheel > 0 && !scoped) guns->Zoom();
  else if (wheel < 0 && scoped) guns->diszoom();
  if (rt::Input::GetKeyDown(KeyBindings::KeyOf(KeyBindings::Action::Reload)) && guns->CurrentGun)
    guns->CurrentGun->Reload();
}
