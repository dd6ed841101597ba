// Hands the audio service the preference keys of the player's effects and music volumes.
#include "platform/audio/audio_service.h"
#include "progress/keys.h"

namespace {
const bool kNamed = [] {
  rt::AudioSettings& s = rt::AudioSettings::Get();
  s.effectsVolumeKey = std::string(keys::kEffectsVolume);
  s.musicVolumeKey = std::string(keys::kMusicVolume);
  return true;
}();
}  // namespace
