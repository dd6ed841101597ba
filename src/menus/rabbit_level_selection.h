// The Ankylosaurus's level screen (the rabbit's levels): its locks and its eight level buttons.
#pragma once
#include "menus/level_screen.h"

class RabbitLevelSelection : public LevelScreen {
 public:
  RabbitLevelSelection();
  void Start() override;
  // Opens the levels the cleared ones allow.
  void CheckRabbitLevels();

  static void Reflect(rt::ClassBuilder<RabbitLevelSelection>& c);
};
