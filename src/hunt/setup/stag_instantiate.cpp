// The set-up of "Level5".
#include "hunt/setup/stag_instantiate.h"

#include "hunt/setup/level_setup.h"
#include "progress/keys.h"

// Prepares a scene that serves both stag and rabbit missions. Start first restores normal time,
// then lets hunt::ApplySetupBlocks choose the creatures and the player's start point from the two
// level keys. Both quarries share one list, so a matching row also clears away the other quarry.
void StagInstantiate::Reflect(rt::ClassBuilder<StagInstantiate>& c) {
  c.Required("Stag1", &StagInstantiate::Stag1);
  c.Required("Stag2", &StagInstantiate::Stag2);
  c.Required("Stag3", &StagInstantiate::Stag3);
  c.Required("Stag4", &StagInstantiate::Stag4);
  c.Required("Stag5", &StagInstantiate::Stag5);
  c.Required("Stag6", &StagInstantiate::Stag6);
  c.Required("Stag7", &StagInstantiate::Stag7);
  c.Required("Stag8", &StagInstantiate::Stag8);
  c.Required("Stag9", &StagInstantiate::Stag9);
  c.Required("Stag10", &StagInstantiate::Stag10);
  c.Required("Rabbit0", &StagInstantiate::Rabbit0);
  c.Required("Rabbit1", &StagInstantiate::Rabbit1);
  c.Required("Rabbit2", &StagInstantiate::Rabbit2);
  c.Required("Rabbit3", &StagInstantiate::Rabbit3);
  c.Required("Rabbit4", &StagInstantiate::Rabbit4);
  c.Required("Rabbit5", &StagInstantiate::Rabbit5);
  c.Required("Rabbit6", &StagInstantiate::Rabbit6);
  c.Required("Rabbit7", &StagInstantiate::Rabbit7);
  c.Required("Rabbit8", &StagInstantiate::Rabbit8);
  c.Required("Rabbit9", &StagInstantiate::Rabbit9);
  c.Required("Rabbit10", &StagInstantiate::Rabbit10);
  c.Required("campoint1", &StagInstantiate::campoint1);
  c.Required("campoint2", &StagInstantiate::campoint2);
  c.Required("Rabbitcampoint", &StagInstantiate::Rabbitcampoint);
  c.Required("Rabbitcampoint2", &StagInstantiate::Rabbitcampoint2);
  c.Required("player", &StagInstantiate::player);
}
DINO_COMPONENT(StagInstantiate)

void StagInstantiate::Start() {
  // Done whether or not a row matches, so a stopped or slowed scale does not carry into this hunt;
  // scaled waits, such as the one before success, depend on it.
  rt::Time::SetTimeScale(1);
  // Stags are positions 1 to 10 and RabbitN is N + 11, because the rabbits count from 0. Rabbit
  // value 1 gives 15 to 18 plus 11, which is Rabbit4 to Rabbit7 and Rabbit0; stag value 3 leaves
  // out Stag7 and Stag9. Rabbit rows come last, so they override a stag row that also matches.
  hunt::ApplySetupBlocks(
      {Stag1,   Stag2,   Stag3,   Stag4,   Stag5,   Stag6,   Stag7,   Stag8,   Stag9,   Stag10,  Rabbit0,
       Rabbit1, Rabbit2, Rabbit3, Rabbit4, Rabbit5, Rabbit6, Rabbit7, Rabbit8, Rabbit9, Rabbit10},
      {
          {keys::kStagLevel, 2, hunt::Range(1, 2), campoint1},
          {keys::kStagLevel, 3, hunt::Range(1, 6, {8, 10}), campoint1},
          {keys::kStagLevel, 6, hunt::Range(1, 8), campoint2},
          {keys::kRabbitLevel, 0, hunt::Range(11, 12), Rabbitcampoint},
          {keys::kRabbitLevel, 1, hunt::Range(15, 18, {11}), Rabbitcampoint2},
          {keys::kRabbitLevel, 3, hunt::Range(11, 15), Rabbitcampoint},
          {keys::kRabbitLevel, 5, hunt::Range(13, 21), Rabbitcampoint2},
          {keys::kRabbitLevel, 6, hunt::Range(11, 21), Rabbitcampoint2},
      },
      player);
}
