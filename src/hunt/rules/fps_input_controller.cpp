// The rig's input controller.
#include "hunt/rules/fps_input_controller.h"

#include <climits>

#include "hunt/rules/gui_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/kit/bullet.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun_handdle.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

// The fire button and the miss count run on separate paths: ShootBtn fires the gun and raises
// firestatus at once, while firecount grows only when a bullet reports a miss through the hook
// below. Both are statics that outlive the scene, so Start resets them for each hunt. Update feeds
// drags on the left half into the motor's look input.
bool FPSInputController::firestatus = false;
int FPSInputController::firecount = 0;
DINO_STATIC(FPSInputController, firestatus)
DINO_STATIC_IN(FPSInputController, firecount, 0, INT_MAX)

namespace {
// A bullet that strikes the ground or scenery counts as a missed shot.
const bool countsMisses =
    (AS_Bullet::AddMissHook([](const rt::RaycastHit&) { ++FPSInputController::firecount; }), true);
}  // namespace

void FPSInputController::Reflect(rt::ClassBuilder<FPSInputController>& c) {
  c.State("gunHanddle", &FPSInputController::gunHanddle);
  c.State("FPSmotor", &FPSInputController::FPSmotor);
  c.Field("FireSound", &FPSInputController::FireSound);
  c.Handler("ShootBtn", &FPSInputController::ShootBtn);
}
DINO_COMPONENT(FPSInputController)

void FPSInputController::Awake() {
  FPSmotor = GetComponent<FPSController>();
  gunHanddle = GetComponent<GunHanddle>();
}

void FPSInputController::Start() {
  firecount = 0;
  firestatus = false;
  const int w = rt::Screen::width();
  const int h = rt::Screen::height();
  const auto f = [](int v) { return static_cast<float>(v); };
  touchMove = TouchScreenVal(rt::Rect{0, 0, f(w / 2), f(h)});
  touchAim = TouchScreenVal(rt::Rect{f(w / 2), 0, f(w), f(h)});
  // On a 1920 by 1080 screen this square starts at (1720, 880) and the zoom square at (1520, 880),
  // side by side.
  touchShoot = TouchScreenVal(rt::Rect{f(w - 200), f(h - 200), 200, 200});
  touchZoom = TouchScreenVal(rt::Rect{f(w - 400), f(h - 200), 200, 200});
}

void FPSInputController::Update() {
  if (GUI_Controller::gameover) return;
  // Added to what the desktop controls gave in the input step; the motor clears it each frame.
  if (FPSmotor) FPSmotor->mouseDirection = FPSmotor->mouseDirection + touchMove.OnDragDirection(true);
  touchMove.OnTouchDirection(false);
}

void FPSInputController::ShootBtn() {
  // The end flags are tested too because they can go up before OnGUI stops the hunt and raises
  // gameover.
  if (GUI_Controller::gameover || GUI_Controller::missionfailed || GUI_Controller::missionsuccess) return;
  if (gunHanddle) gunHanddle->Shoot();
  // Raised before the sound checks, so muted effects or a missing clip do not hide the shot from
  // the creatures.
  firestatus = true;
  rt::Prefs::SetInt(keys::kShoot, 1);
  if (rt::Prefs::GetInt(keys::kFx) != 1 || !FireSound) return;
  if (auto* source = GetComponent<rt::AudioSource>()) source->PlayOneShot(FireSound);
}
