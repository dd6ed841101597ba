// The set-up of "Level1".
#include "hunt/setup/level_controller.h"

#include "hunt/setup/level_setup.h"
#include "progress/keys.h"

// Sets up one scene for two quarries by putting wolves and boars in a single creature list and
// testing a separate level key for each. Whichever row matches switches the whole list, so
// choosing boars also turns the wolves off, and the reverse. The player is not moved.
void LevelController::Reflect(rt::ClassBuilder<LevelController>& c) {
  c.Required("wolfnight1", &LevelController::wolfnight1);
  c.Required("wolfnight2", &LevelController::wolfnight2);
  c.Required("wolfnight3", &LevelController::wolfnight3);
  c.Required("wolfnight4", &LevelController::wolfnight4);
  c.Required("wolfnight5", &LevelController::wolfnight5);
  c.Required("wolfnight6", &LevelController::wolfnight6);
  c.Required("wolfnight7", &LevelController::wolfnight7);
  c.Required("boar1", &LevelController::boar1);
  c.Required("boar2", &LevelController::boar2);
  c.Required("boar3", &LevelController::boar3);
  c.Required("boar4", &LevelController::boar4);
  c.Required("boar5", &LevelController::boar5);
  c.Required("boar6", &LevelController::boar6);
}
DINO_COMPONENT(LevelController)

void LevelController::Start() {
  // Wolves take positions 1 to 7 and boars 8 to 13, so boarN is position N + 7: boar value 4 gives
  // 8 to 11, which is boar1 to boar4. Adding a wolf in the middle would shift each boar range. If
  // both keys hold listed values, the boar row wins because it comes later.
  hunt::ApplySetupBlocks({wolfnight1, wolfnight2, wolfnight3, wolfnight4, wolfnight5, wolfnight6, wolfnight7, boar1,
                          boar2, boar3, boar4, boar5, boar6},
                         {
                             {keys::kWolfLevel, 2, hunt::Range(1, 2), nullptr},
                             {keys::kWolfLevel, 3, hunt::Range(1, 4), nullptr},
                             {keys::kWolfLevel, 5, hunt::Range(1, 6), nullptr},
                             {keys::kWolfLevel, 7, hunt::Range(1, 7), nullptr},
                             {keys::kBoarLevel, 2, hunt::Range(8, 10), nullptr},
                             {keys::kBoarLevel, 4, hunt::Range(8, 11), nullptr},
                             {keys::kBoarLevel, 5, hunt::Range(8, 12), nullptr},
                             {keys::kBoarLevel, 6, hunt::Range(8, 13), nullptr},
                         },
                         nullptr);
}
