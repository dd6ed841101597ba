// What the kit reads of the player's choices: the game names the preference keys at start-up,
// so the kit knows no key of the game's own.
#pragma once
#include <string>

struct KitSettings {
  std::string chosenRifleKey;  // int: rifle N (1 … 8) that the handler makes current and reloads
  std::string effectsKey;      // int: 1 lets the rifle play its sounds
  std::string bulletRifleKey;  // int: rifle N (1 … 8) whose bullet settings a fired bullet takes

  // The one set of settings of the process (empty keys until the game names them: no rifle
  // chosen, effects off, no bullet settings).
  static KitSettings& Get();

  // The values behind the keys, read from the preference store at each call (0 for an empty key).
  int ChosenRifle() const;
  bool EffectsOn() const;
  int BulletRifle() const;
};
