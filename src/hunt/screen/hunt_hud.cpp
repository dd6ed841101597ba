// The hunt's own read-outs and the kill camera's moment.
#include "hunt/screen/hunt_hud.h"

#include <cmath>
#include <string>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/input/input.h"
#include "platform/kit/action_camera.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/kit/kit_service.h"
#include "platform/ui/widgets.h"

void HuntHud::Reflect(rt::ClassBuilder<HuntHud>& c) {
  c.Field("rig", &HuntHud::rig);
  c.Field("tally", &HuntHud::tally);
  c.Field("rounds", &HuntHud::rounds);
  c.Field("reloadLabel", &HuntHud::reloadLabel);
  c.Field("crosshair", &HuntHud::crosshair);
  c.Field("hitMarker", &HuntHud::hitMarker);
  c.Field("toast", &HuntHud::toast);
  c.Field("toastLabel", &HuntHud::toastLabel);
  c.Field("hud", &HuntHud::hud);
}
DINO_COMPONENT(HuntHud)

bool HuntHud::KillCameraHolds(const rt::World& world) {
  const auto* kit = world.GetService<KitService>();
  const AS_ActionCamera* cam = kit ? kit->actionCamera() : nullptr;
  return cam && cam->following() && cam->ObjectTargetRoot;
}

void HuntHud::Start() {
  kills_ = VuvureCounter::killedanimals;
  heads_ = VuvureCounter::headshoots;
  if (const auto* kit = gameObject().world().GetService<KitService>(); kit && !kit->recentStrikes().empty())
    lastStrike_ = kit->recentStrikes().back().number;
  if (reloadLabel) reloadAlpha_ = reloadLabel->color.a;
  if (hitMarker) hitMarker->SetActive(false);
  if (toast) toast->SetActive(false);
}

void HuntHud::ShowHud(bool shown) {
  if (shown == hudShown_) return;
  hudShown_ = shown;
  if (!shown) {
    hudWasActive_.assign(hud.size(), false);
    for (std::size_t i = 0; i < hud.size(); ++i)
      if (hud[i]) {
        hudWasActive_[i] = hud[i]->activeSelf();
        hud[i]->SetActive(false);
      }
    return;
  }
  for (std::size_t i = 0; i < hud.size() && i < hudWasActive_.size(); ++i)
    if (hud[i] && hudWasActive_[i]) hud[i]->SetActive(true);
}

void HuntHud::Update() {
  rt::World& world = gameObject().world();
  const double now = rt::Time::time();

  // Kills so far, before the total label: "1 /" then "2".
  if (tally) tally->text = std::to_string(VuvureCounter::killedanimals) + " /";

  // A death: a short toast, "HEAD SHOT" when the head zone made it.
  if (VuvureCounter::killedanimals > kills_) {
    if (toastLabel) toastLabel->text = VuvureCounter::headshoots > heads_ ? "HEAD SHOT" : "KILL";
    toastUntil_ = now + kToastSeconds;
  }
  kills_ = VuvureCounter::killedanimals;
  heads_ = VuvureCounter::headshoots;

  // A bullet struck a creature's zone since the last frame: the hit marker.
  if (const auto* kit = world.GetService<KitService>()) {
    for (const KitService::Strike& s : kit->recentStrikes())
      if (s.number > lastStrike_ && s.onReceiver) hitUntil_ = now + kHitMarkerSeconds;
    if (!kit->recentStrikes().empty()) lastStrike_ = kit->recentStrikes().back().number;
  }

  // The kill camera: the HUD steps aside, and a tap or a click hands the view back at once.
  const bool holding = KillCameraHolds(world);
  if (holding && (rt::Input::pointerDown() || rt::Input::GetKeyDown(rt::Key::Mouse0)))
    if (auto* kit = world.GetService<KitService>(); kit && kit->actionCamera()) kit->actionCamera()->Release();
  const bool cameraHolds = KillCameraHolds(world);
  ShowHud(!cameraHolds);

  Gun* gun = rig ? rig->CurrentGun : nullptr;
  if (rounds) rounds->text = gun ? std::to_string(gun->AmmoIn) : "";
  // An empty magazine (a reload under way or needed): the reload cue pulses.
  if (reloadLabel) {
    const bool empty = gun && gun->AmmoIn <= 0;
    const float wave =
        0.5f + 0.5f * std::cos(2 * 3.14159265f * kPulsesPerSecond * static_cast<float>(rt::Time::unscaledTime()));
    reloadLabel->color.a = empty ? reloadAlpha_ * (0.25f + 0.75f * wave) : reloadAlpha_;
  }

  const FPSCamera* eye = FPSCamera::Active(&world);
  const bool scoped = eye && eye->ScopeOverlay;
  const bool running = !GUI_Controller::gameover;
  // The crosshair marks the rig's aim: not through the scope, nor while the action camera shows.
  const auto* kit = world.GetService<KitService>();
  const bool riding = kit && kit->actionCamera() && kit->actionCamera()->following();
  if (crosshair) crosshair->SetActive(running && !scoped && !riding);
  if (hitMarker) hitMarker->SetActive(now < hitUntil_);
  if (toast) toast->SetActive(now < toastUntil_);
}
