// The Spinosaurus's level screen.
#include "menus/boar_level_selection.h"

#include "progress/keys.h"

// Ties the shared level screen to the boar's quarry code; at start StartScreen covers every
// lockable level before the check uncovers the open ones.
BoarLevelSelection::BoarLevelSelection() : LevelScreen(keys::kBoar) {}

void BoarLevelSelection::Reflect(rt::ClassBuilder<BoarLevelSelection>& c) {
  ReflectScreen(c);
  c.Handler("CheckBoarLevels", &BoarLevelSelection::CheckBoarLevels);
}
DINO_COMPONENT(BoarLevelSelection)

void BoarLevelSelection::Start() {
  StartScreen();
  CheckBoarLevels();
}

void BoarLevelSelection::CheckBoarLevels() { OpenLevels(); }
