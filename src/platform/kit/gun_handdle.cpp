// The kit's rifle handler.
#include "platform/kit/gun_handdle.h"

#include "platform/kit/gun.h"
#include "platform/kit/kit_settings.h"

// Settles which rifle is in use and passes the player's actions to it. Start sets CurrentGun from
// the stored choice, and the three message handlers then act through that pointer alone, doing
// nothing while it is null.
void GunHanddle::Reflect(rt::ClassBuilder<GunHanddle>& c) {
  c.Field("Guns", &GunHanddle::Guns);
  c.Field("GunIndex", &GunHanddle::GunIndex);
  c.Field("CurrentGun", &GunHanddle::CurrentGun);
  c.Handler("Shoot", &GunHanddle::Shoot);
  c.Handler("Zoom", &GunHanddle::Zoom);
  c.Handler("diszoom", &GunHanddle::diszoom);
}
DINO_COMPONENT(GunHanddle)

void GunHanddle::Start() {
  int n = KitSettings::Get().ChosenRifle();
  if (n < 1 || n > 8) return;  // no rifle chosen: the scene's own stays
  // Rifle numbers count from 1 and the list from 0, so choice 3 reads Guns[2]; a list too short,
  // an empty slot or an object without a Gun gives null.
  Gun* chosen = static_cast<std::size_t>(n) <= Guns.size() && Guns[n - 1] ? Guns[n - 1]->GetComponent<Gun>() : nullptr;
  if (!chosen) {
    // A rig that lacks the chosen rifle keeps its own rather than holding none.
    rt::Log::Warning("GunHanddle on " + gameObject().path() + ": no rifle " + std::to_string(n) + " among its " +
                     std::to_string(Guns.size()) + " rifles; keeping the scene's rifle");
    return;
  }
  // Hides them all first, so that of the listed rifles only the chosen one is left showing.
  for (rt::Object* o : Guns)
    if (Gun* g = o ? o->GetComponent<Gun>() : nullptr) g->SetActive(false);
  GunIndex = n - 1;
  CurrentGun = chosen;
  CurrentGun->SetActive(true);
}

void GunHanddle::Shoot() {
  if (CurrentGun) CurrentGun->Fire();
}

void GunHanddle::Zoom() {
  if (CurrentGun) CurrentGun->SetZoom(!CurrentGun->Zooming);
}

void GunHanddle::diszoom() {
  if (CurrentGun) CurrentGun->SetZoom(false);
}
