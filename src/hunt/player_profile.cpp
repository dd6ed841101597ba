// A player profile placeholder of the menus.
#include "hunt/player_profile.h"

void PlayerProfile::Reflect(rt::ClassBuilder<PlayerProfile>&) {}
DINO_COMPONENT(PlayerProfile)
