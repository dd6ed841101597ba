// Hands the shooting kit the preference keys of the player's rifle choice and effects switch.
#include "platform/kit/kit_settings.h"
#include "progress/keys.h"

namespace {
const bool kNamed = [] {
  KitSettings& s = KitSettings::Get();
  s.chosenRifleKey = std::string(keys::kPlayerGuns);
  s.effectsKey = std::string(keys::kFx);
  s.bulletRifleKey = std::string(keys::kBulletGun);
  return true;
}();
}  // namespace
