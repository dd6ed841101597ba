// The set-up of "Level4".
#include "hunt/setup/wolf_instantiate.h"

#include "hunt/setup/level_setup.h"
#include "progress/keys.h"

// Sets up a scene shared by wolf and boar missions: the matching row turns on its own quarry,
// turns off the other and places the player at that quarry's start point.
void WolfInstantiate::Reflect(rt::ClassBuilder<WolfInstantiate>& c) {
  c.Required("wolf1", &WolfInstantiate::wolf1);
  c.Required("wolf2", &WolfInstantiate::wolf2);
  c.Required("wolf3", &WolfInstantiate::wolf3);
  c.Required("boar1", &WolfInstantiate::boar1);
  c.Required("boar2", &WolfInstantiate::boar2);
  c.Required("boar3", &WolfInstantiate::boar3);
  c.Required("boar4", &WolfInstantiate::boar4);
  c.Required("boar5", &WolfInstantiate::boar5);
  c.Required("boar6", &WolfInstantiate::boar6);
  c.Required("boar7", &WolfInstantiate::boar7);
  c.Required("boar8", &WolfInstantiate::boar8);
  c.Required("wolfcampoint", &WolfInstantiate::wolfcampoint);
  c.Required("BoarCamPoint1", &WolfInstantiate::BoarCamPoint1);
  // Registered with Field, unlike its neighbours, and no row in Start refers to it.
  c.Field("BoarCamPoint2", &WolfInstantiate::BoarCamPoint2);
  c.Required("player", &WolfInstantiate::player);
}
DINO_COMPONENT(WolfInstantiate)

void WolfInstantiate::Start() {
  // Wolves are positions 1 to 3 and boarN is N + 3, so boar value 3 gives 4 to 8, which is boar1
  // to boar5, and value 7 gives all eight. Boar rows follow the wolf rows and win if both keys
  // match.
  hunt::ApplySetupBlocks({wolf1, wolf2, wolf3, boar1, boar2, boar3, boar4, boar5, boar6, boar7, boar8},
                         {
                             {keys::kWolfLevel, 0, hunt::Range(1, 2), wolfcampoint},
                             {keys::kWolfLevel, 1, hunt::Range(1, 3), wolfcampoint},
                             {keys::kBoarLevel, 0, hunt::Range(4, 5), BoarCamPoint1},
                             {keys::kBoarLevel, 1, hunt::Range(4, 6), BoarCamPoint1},
                             {keys::kBoarLevel, 3, hunt::Range(4, 8), BoarCamPoint1},
                             {keys::kBoarLevel, 7, hunt::Range(4, 11), BoarCamPoint1},
                         },
                         player);
}
