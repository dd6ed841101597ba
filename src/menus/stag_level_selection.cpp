// The Stegosaurus's level screen.
#include "menus/stag_level_selection.h"

#include "progress/keys.h"

// Ties the shared level screen to the stag's key; starting sets the screen up before it opens the
// levels, and the handler can repeat the opening alone.
StagLevelSelection::StagLevelSelection() : LevelScreen(keys::kStag) {}

void StagLevelSelection::Reflect(rt::ClassBuilder<StagLevelSelection>& c) {
  ReflectScreen(c);
  c.Handler("CheckStagLevels", &StagLevelSelection::CheckStagLevels);
}
DINO_COMPONENT(StagLevelSelection)

void StagLevelSelection::Start() {
  StartScreen();
  CheckStagLevels();
}

void StagLevelSelection::CheckStagLevels() { OpenLevels(); }
