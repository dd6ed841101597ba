// A scene manager placeholder.
#include "hunt/props/game_manager.h"

void GameManager::Reflect(rt::ClassBuilder<GameManager>&) {}
DINO_COMPONENT(GameManager)
