// The Velociraptor's level screen.
#include "menus/wolf_level_selection.h"

#include "progress/keys.h"

// Ties the shared level screen to the wolf's key; starting sets the screen up before it opens the
// levels, and the handler can repeat the opening alone.
WolfLevelSelection::WolfLevelSelection() : LevelScreen(keys::kWolf) {}

void WolfLevelSelection::Reflect(rt::ClassBuilder<WolfLevelSelection>& c) {
  ReflectScreen(c);
  c.Handler("CheckLevels", &WolfLevelSelection::CheckLevels);
}
DINO_COMPONENT(WolfLevelSelection)

void WolfLevelSelection::Start() {
  StartScreen();
  CheckLevels();
}

void WolfLevelSelection::CheckLevels() { OpenLevels(); }
