// The Ankylosaurus's level screen.
#include "menus/rabbit_level_selection.h"

#include "progress/keys.h"

// Ties the shared level screen to the rabbit's quarry code; at start StartScreen reads the cleared
// count and covers the levels before the check uncovers the open ones.
RabbitLevelSelection::RabbitLevelSelection() : LevelScreen(keys::kRabbit) {}

void RabbitLevelSelection::Reflect(rt::ClassBuilder<RabbitLevelSelection>& c) {
  ReflectScreen(c);
  c.Handler("CheckRabbitLevels", &RabbitLevelSelection::CheckRabbitLevels);
}
DINO_COMPONENT(RabbitLevelSelection)

void RabbitLevelSelection::Start() {
  StartScreen();
  CheckRabbitLevels();
}

void RabbitLevelSelection::CheckRabbitLevels() { OpenLevels(); }
