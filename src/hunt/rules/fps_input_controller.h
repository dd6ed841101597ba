// The rig's input controller: the fire button's handler, which fires and raises the shot
// signal every creature polls, and the look input from the left half of the screen.
#pragma once
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/kit/touch_screen_val.h"

class GunHanddle;
class FPSController;

class FPSInputController : public rt::Behaviour {
 public:
  GunHanddle* gunHanddle = nullptr;   // on the same object, fetched at creation
  FPSController* FPSmotor = nullptr;  // on the same object, fetched at creation
  TouchScreenVal touchMove;           // the left half of the screen: turns the view
  TouchScreenVal touchAim;
  TouchScreenVal touchShoot;
  TouchScreenVal touchZoom;

  // The shot signal: down when a hunting scene starts, up from the first accepted press of
  // the fire button for the rest of the scene.
  static bool firestatus;
  // The shot count: strikes on colliders without a hit receiver (ground, scenery).
  static int firecount;

  rt::SoundClip* FireSound = nullptr;  // played when the fire button fires

  void Awake() override;
  void Start() override;
  void Update() override;

  // The fire button: fires unless the hunt is stopped, and raises the shot signal.
  void ShootBtn();

  static void Reflect(rt::ClassBuilder<FPSInputController>& c);
};
