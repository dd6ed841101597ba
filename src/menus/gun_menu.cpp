// GunMenu: pages through the rifles and records the owned one shown.
#include "menus/gun_menu.h"

#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

void GunMenu::Reflect(rt::ClassBuilder<GunMenu>& c) {
  c.Field("guns", &GunMenu::guns);
  c.Field("gunsDeails", &GunMenu::gunsDeails);
  c.Field("purchaseBtn", &GunMenu::purchaseBtn);
  c.Field("btnSound", &GunMenu::btnSound);
  c.State("tab", &GunMenu::tab);
  c.Field("hunting", &GunMenu::hunting);
  c.Handler("DisableTabs", &GunMenu::DisableTabs);
  c.Handler("NextGun", &GunMenu::NextGun);
  c.Handler("BaxkGun", &GunMenu::BaxkGun);
}
DINO_COMPONENT(GunMenu)

namespace {
bool Owned(int rifle) { return rt::Prefs::GetString(keys::RifleFlagKey(rifle)) == keys::kUnlocked; }
// The rifle the hunt takes; none stored yet is rifle 1, as Start stores.
int Chosen() {
  const int chosen = rt::Prefs::GetInt(keys::kPlayerGuns);
  return chosen == 0 ? 1 : chosen;
}
}  // namespace

void GunMenu::Start() {
  if (rt::Prefs::GetInt(keys::kPlayerGuns) == 0) rt::Prefs::SetInt(keys::kPlayerGuns, 1);
}

void GunMenu::OnEnable() {
  const int chosen = Chosen();
  if (chosen < 1 || chosen > kLastPage + 1) return;  // no page of the viewer: left as it is
  DisableTabs();
  tab = chosen - 1;
  ShowPage(false);
}

void GunMenu::DisableTabs() {
  for (auto* list : {&guns, &gunsDeails, &purchaseBtn})
    for (rt::Object* o : *list)
      if (o) o->SetActive(false);
}

void GunMenu::NextGun() {
  DisableTabs();
  tab = tab < kLastPage ? tab + 1 : kLastPage;
  ShowPage(true);
}

void GunMenu::BaxkGun() {
  DisableTabs();
  tab = tab > 0 ? tab - 1 : 0;
  ShowPage(true);
}

void GunMenu::ShowPage(bool turned) {
  for (auto* list : {&guns, &gunsDeails, &purchaseBtn})
    if (tab >= 0 && tab < static_cast<int>(list->size()) && (*list)[tab]) (*list)[tab]->SetActive(true);
  if (turned) {
    // Rifles are numbered from 1 where the hunt reads them; page 0 shows rifle 1. Only a rifle
    // the player owns goes hunting: a locked page keeps the last owned one.
    if (Owned(tab + 1)) rt::Prefs::SetInt(keys::kPlayerGuns, tab + 1);
    // The page-turn click plays whatever the effects switch says.
    if (auto* source = gameObject().GetComponent<rt::AudioSource>(); source && btnSound) source->PlayOneShot(btnSound);
  }
  SayWhichRifleHunts();
}

void GunMenu::Update() { SayWhichRifleHunts(); }

void GunMenu::SayWhichRifleHunts() {
  if (!hunting) return;
  const std::string chosen = std::to_string(Chosen());
  hunting->text = Owned(tab + 1) || tab + 1 == Chosen()
                      ? "Rifle " + chosen + " goes hunting with you."
                      : "Rifle " + std::to_string(tab + 1) + " is locked: rifle " + chosen + " goes hunting with you.";
}
