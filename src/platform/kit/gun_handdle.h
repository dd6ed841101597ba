// The kit's rifle handler: holds the rig's rifles, picks the one chosen in the gun shop, and
// fires and zooms the current one ("Shoot", "Zoom", "diszoom" also arrive as messages).
#pragma once
#include <vector>

#include "platform/core/runtime.h"

class Gun;

class GunHanddle : public rt::Behaviour {
 public:
  std::vector<rt::Object*> Guns;  // the rifles, rifle 1 first
  int GunIndex = 0;               // index in Guns of the current rifle
  Gun* CurrentGun = nullptr;      // the rifle that fires; the scene's own until chosen

  // Before the first frame: the rifle chosen in the gun shop ("PlayerGuns" 1 to 8) becomes
  // current; any other value keeps the scene's rifle.
  void Start() override;

  void Shoot();    // fires the current rifle
  void Zoom();     // toggles its scope
  void diszoom();  // takes its scope down

  static void Reflect(rt::ClassBuilder<GunHanddle>& c);
};
