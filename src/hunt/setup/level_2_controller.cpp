// The set-up of "Level2".
#include "hunt/setup/level_2_controller.h"

#include "hunt/setup/level_setup.h"
#include "progress/keys.h"

// Chooses which of eight rabbits are active from the rabbit level key, through
// hunt::ApplySetupBlocks. The player is not moved, as neither the rows nor the last argument name
// a transform.
void Level_2_Controller::Reflect(rt::ClassBuilder<Level_2_Controller>& c) {
  c.Required("Rabbit1", &Level_2_Controller::Rabbit1);
  c.Required("Rabbit2", &Level_2_Controller::Rabbit2);
  c.Required("Rabbit3", &Level_2_Controller::Rabbit3);
  c.Required("Rabbit4", &Level_2_Controller::Rabbit4);
  c.Required("Rabbit5", &Level_2_Controller::Rabbit5);
  c.Required("Rabbit6", &Level_2_Controller::Rabbit6);
  c.Required("Rabbit7", &Level_2_Controller::Rabbit7);
  c.Required("Rabbit8", &Level_2_Controller::Rabbit8);
}
DINO_COMPONENT(Level_2_Controller)

void Level_2_Controller::Start() {
  // List order gives the positions, so RabbitN is position N. Value 4 turns on 1 to 3 plus 6 and
  // 8, leaving Rabbit4, Rabbit5 and Rabbit7 off; value 7 turns on all eight.
  hunt::ApplySetupBlocks({Rabbit1, Rabbit2, Rabbit3, Rabbit4, Rabbit5, Rabbit6, Rabbit7, Rabbit8},
                         {
                             {keys::kRabbitLevel, 2, hunt::Range(1, 3), nullptr},
                             {keys::kRabbitLevel, 4, hunt::Range(1, 3, {6, 8}), nullptr},
                             {keys::kRabbitLevel, 7, hunt::Range(1, 8), nullptr},
                         },
                         nullptr);
}
