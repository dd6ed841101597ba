// The level canvas's choice of screen.
#include "menus/levels_choice.h"

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

// Reads the chosen quarry's code whenever the canvas is enabled and switches four screens and four
// maps to match, so at most one pair stays active.
void LevelsChoice::Reflect(rt::ClassBuilder<LevelsChoice>& c) {
  c.Required("staglevel", &LevelsChoice::staglevel);
  c.Required("rabbitlevel", &LevelsChoice::rabbitlevel);
  c.Required("wolflevel", &LevelsChoice::wolflevel);
  c.Required("boarlevel", &LevelsChoice::boarlevel);
  c.Required("map1", &LevelsChoice::map1);
  c.Required("map2", &LevelsChoice::map2);
  c.Required("map3", &LevelsChoice::map3);
  c.Required("map4", &LevelsChoice::map4);
}
DINO_COMPONENT(LevelsChoice)

void LevelsChoice::OnEnable() {
  const int code = rt::Prefs::GetInt(keys::kSelectedAnimal);
  // Codes 4 and 5 pass this test but equal no index below, which is how they hide everything.
  if (code < 0 || code > 5) return;
  // Both arrays follow the order of the quarry codes.
  rt::Object* screens[] = {staglevel, rabbitlevel, wolflevel, boarlevel};
  rt::Object* maps[] = {map1, map2, map3, map4};
  for (int i = 0; i < 4; ++i) {
    screens[i]->SetActive(i == code);
    maps[i]->SetActive(i == code);
  }
}
