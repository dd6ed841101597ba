// The Stegosaurus's level screen (the stag's levels): its locks and its eight level buttons.
#pragma once
#include "menus/level_screen.h"

class StagLevelSelection : public LevelScreen {
 public:
  StagLevelSelection();
  void Start() override;
  // Opens the levels the cleared ones allow.
  void CheckStagLevels();

  static void Reflect(rt::ClassBuilder<StagLevelSelection>& c);
};
