// The set-up of "Level3".
#include "hunt/setup/duck_level_controller.h"

#include "hunt/setup/level_setup.h"
#include "progress/keys.h"

// Chooses which of seven stags are active by handing a table of rows to hunt::ApplySetupBlocks;
// the rows carry no start point, so the player stays where the scene put it.
void DuckLevelController::Reflect(rt::ClassBuilder<DuckLevelController>& c) {
  c.Required("Stag1", &DuckLevelController::Stag1);
  c.Required("Stag2", &DuckLevelController::Stag2);
  c.Required("Stag3", &DuckLevelController::Stag3);
  c.Required("Stag4", &DuckLevelController::Stag4);
  c.Required("Stag5", &DuckLevelController::Stag5);
  c.Required("Stag6", &DuckLevelController::Stag6);
  c.Required("Stag7", &DuckLevelController::Stag7);
}
DINO_COMPONENT(DuckLevelController)

void DuckLevelController::Start() {
  // The three rows test one key, so at most one matches. Value 4 gives Stag1 to Stag5 and turns
  // Stag6 and Stag7 off; an unlisted value such as 2 leaves the scene's own active states.
  hunt::ApplySetupBlocks({Stag1, Stag2, Stag3, Stag4, Stag5, Stag6, Stag7},
                         {
                             {keys::kStagLevel, 1, hunt::Range(1, 4), nullptr},
                             {keys::kStagLevel, 4, hunt::Range(1, 5), nullptr},
                             {keys::kStagLevel, 7, hunt::Range(1, 7), nullptr},
                         },
                         nullptr);
}
