// The kit's settings: the preference keys that the game names for the player's choices.
#include "platform/kit/kit_settings.h"

#include "platform/prefs/prefs.h"

KitSettings& KitSettings::Get() {
  static KitSettings settings;
  return settings;
}

namespace {
int Read(const std::string& key) { return key.empty() ? 0 : rt::Prefs::GetInt(key); }
}  // namespace

int KitSettings::ChosenRifle() const { return Read(chosenRifleKey); }
bool KitSettings::EffectsOn() const { return Read(effectsKey) == 1; }
int KitSettings::BulletRifle() const { return Read(bulletRifleKey); }
