// The Spinosaurus's level screen (the boar's levels): its locks and its eight level buttons.
#pragma once
#include "menus/level_screen.h"

class BoarLevelSelection : public LevelScreen {
 public:
  BoarLevelSelection();
  void Start() override;
  // Opens the levels the cleared ones allow.
  void CheckBoarLevels();

  static void Reflect(rt::ClassBuilder<BoarLevelSelection>& c);
};
