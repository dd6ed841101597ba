// Hands the audio service the preference keys of the player's effects and music volumes
// (the game host's "AudioKeys" step, before the audio service is installed).
#include "platform/audio/audio_service.h"
#include "platform/core/service.h"
#include "progress/keys.h"

namespace {
const bool kRegistered = rt::ServiceRegistry::Register("AudioKeys", [](rt::Engine&) {
  rt::AudioSettings& s = rt::AudioSettings::Get();
  s.effectsVolumeKey = std::string(keys::kEffectsVolume);
  s.musicVolumeKey = std::string(keys::kMusicVolume);
});
}  // namespace
