// GunMenu: pages through the rifles and records the one shown.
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
  c.Handler("DisableTabs", &GunMenu::DisableTabs);
  c.Handler("NextGun", &GunMenu::NextGun);
  c.Handler("BaxkGun", &GunMenu::BaxkGun);
}
DINO_COMPONENT(GunMenu)

void GunMenu::Start() {
  if (rt::Prefs::GetInt(keys::kPlayerGuns) == 0) rt::Prefs::SetInt(keys::kPlayerGuns, 1);
}

void GunMenu::DisableTabs() {
  for (auto* list : {&guns, &gunsDeails, &purchaseBtn})
    for (rt::Object* o : *list)
      if (o) o->SetActive(false);
}

void GunMenu::NextGun() {
  DisableTabs();
  tab = tab < kLastPage ? tab + 1 : kLastPage;
  ShowPage();
}

void GunMenu::BaxkGun() {
  DisableTabs();
  tab = tab > 0 ? tab - 1 : 0;
  ShowPage();
}

void GunMenu::ShowPage() {
  for (auto* list : {&guns, &gunsDeails, &purchaseBtn})
    if (tab >= 0 && tab < static_cast<int>(list->size()) && (*list)[tab]) (*list)[tab]->SetActive(true);
  // Rifles are numbered from 1 where the hunt reads them; page 0 shows rifle 1.
  rt::Prefs::SetInt(keys::kPlayerGuns, tab + 1);
  // The page-turn click plays whatever the effects switch says.
  if (auto* source = gameObject().GetComponent<rt::AudioSource>(); source && btnSound)
    source->PlayOneShot(btnSound);
}
