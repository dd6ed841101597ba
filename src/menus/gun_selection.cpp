// GunSelection: the rifle model shown at start.
#include "menus/gun_selection.h"

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

// Activates the one model of GunsList at the stored index, counted from 0, leaving the others as
// the scene set them.
void GunSelection::Reflect(rt::ClassBuilder<GunSelection>& c) {
  c.Field("GunsList", &GunSelection::GunsList);
  c.Field("CurrentGun", &GunSelection::CurrentGun);
}
DINO_COMPONENT(GunSelection)

void GunSelection::Start() {
  const int shown = rt::Prefs::GetInt(keys::kShownGun);
  // An index outside the list shows nothing.
  if (shown >= 0 && shown < static_cast<int>(GunsList.size()) && GunsList[shown]) GunsList[shown]->SetActive(true);
}
