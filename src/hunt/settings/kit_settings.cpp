// Hands the shooting kit the preference keys of the player's rifle choice and effects switch
// (the game host's "KitKeys" step, before the kit's service is installed).
#include "platform/kit/kit_settings.h"
#include "platform/core/service.h"
#include "progress/keys.h"

namespace {
const bool kRegistered = rt::ServiceRegistry::Register("KitKeys", [](rt::Engine&) {
  KitSettings& s = KitSettings::Get();
  s.chosenRifleKey = std::string(keys::kPlayerGuns);
  s.effectsKey = std::string(keys::kFx);
  s.bulletRifleKey = std::string(keys::kBulletGun);
});
}  // namespace
