// A player profile placeholder of the menus.
#include "hunt/props/player_profile.h"

void PlayerProfile::Reflect(rt::ClassBuilder<PlayerProfile>&) {}
DINO_COMPONENT(PlayerProfile)
