// The Velociraptor's level screen (the wolf's levels): its locks and its eight level buttons.
#pragma once
#include "menus/level_screen.h"

class WolfLevelSelection : public LevelScreen {
 public:
  WolfLevelSelection();
  void Start() override;
  // Opens the levels the cleared ones allow.
  void CheckLevels();

  static void Reflect(rt::ClassBuilder<WolfLevelSelection>& c);
};
