// The set-up of "Level6".
#include "hunt/setup/level_controller_snow.h"

#include "hunt/setup/level_setup.h"
#include "progress/keys.h"

// Picks the stags or wolves of a two-quarry scene and moves the player to the start point that
// belongs to the matched quarry. Start passes one combined creature list, so the quarry that is
// not hunted is switched off by the same row.
void Level_Controller_Snow::Reflect(rt::ClassBuilder<Level_Controller_Snow>& c) {
  c.Required("stagcampoint", &Level_Controller_Snow::stagcampoint);
  c.Required("WolfCamPoint", &Level_Controller_Snow::WolfCamPoint);
  c.Required("playerTransform", &Level_Controller_Snow::playerTransform);
  c.Required("Stag1", &Level_Controller_Snow::Stag1);
  c.Required("Stag2", &Level_Controller_Snow::Stag2);
  c.Required("Stag3", &Level_Controller_Snow::Stag3);
  c.Required("Stag4", &Level_Controller_Snow::Stag4);
  c.Required("Wolf1", &Level_Controller_Snow::Wolf1);
  c.Required("Wolf2", &Level_Controller_Snow::Wolf2);
  c.Required("Wolf3", &Level_Controller_Snow::Wolf3);
  c.Required("Wolf4", &Level_Controller_Snow::Wolf4);
  c.Required("Wolf5", &Level_Controller_Snow::Wolf5);
  c.Required("Wolf6", &Level_Controller_Snow::Wolf6);
}
DINO_COMPONENT(Level_Controller_Snow)

void Level_Controller_Snow::Start() {
  // Stags are positions 1 to 4 and WolfN is N + 4. Wolf value 4 gives 5 to 8 plus 10, so Wolf1 to
  // Wolf4 and Wolf6 are on and Wolf5 is off. When a stag row and a wolf row both match, the wolf
  // row decides both the creatures and the player's place.
  hunt::ApplySetupBlocks({Stag1, Stag2, Stag3, Stag4, Wolf1, Wolf2, Wolf3, Wolf4, Wolf5, Wolf6},
                         {
                             {keys::kStagLevel, 0, hunt::Range(1, 2), stagcampoint},
                             {keys::kStagLevel, 5, hunt::Range(1, 4), stagcampoint},
                             {keys::kWolfLevel, 4, hunt::Range(5, 8, {10}), WolfCamPoint},
                             {keys::kWolfLevel, 6, hunt::Range(5, 10), WolfCamPoint},
                         },
                         playerTransform);
}
