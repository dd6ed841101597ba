// The settings panel's volumes, look sensitivity and left-handed layout.
#include "menus/player_settings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

// Links three scroll bars and the left-handed switch to their preference keys. Start places each
// bar from its key and then listens to it; a later move is converted to a whole number, stored,
// and followed by Show. Show rewrites the texts from the keys, not from the bars, so the panel
// reads what was really stored. OnDestroy takes the listeners off, because their callbacks use
// this object.
void PlayerSettings::Reflect(rt::ClassBuilder<PlayerSettings>& c) {
  c.Field("effectsVolume", &PlayerSettings::effectsVolume);
  c.Field("musicVolume", &PlayerSettings::musicVolume);
  c.Field("lookSensitivity", &PlayerSettings::lookSensitivity);
  c.Field("effectsVolumeText", &PlayerSettings::effectsVolumeText);
  c.Field("musicVolumeText", &PlayerSettings::musicVolumeText);
  c.Field("lookSensitivityText", &PlayerSettings::lookSensitivityText);
  c.Field("leftHandedText", &PlayerSettings::leftHandedText);
  c.Handler("ToggleLeftHanded", &PlayerSettings::ToggleLeftHanded);
}
DINO_COMPONENT(PlayerSettings)

namespace {
// A missing key counts as full volume. A stored value out of range is clamped for use but not
// written back.
int Volume(std::string_view key) { return std::clamp(rt::Prefs::GetInt(key, keys::kFullVolume), 0, keys::kFullVolume); }
// Rounds to the nearest percent: 0.456 gives 46, where a plain cast would give 45.
int Percent(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 100.0f)); }
}  // namespace

// Maps the allowed range evenly onto the bar: the minimum lands at 0, the maximum at 1 and the
// midpoint at 0.5. Values outside the range go to the nearer end.
float PlayerSettings::SensitivityToBar(int percent) {
  const int p = std::clamp(percent, keys::kMinLookSensitivity, keys::kMaxLookSensitivity);
  return static_cast<float>(p - keys::kMinLookSensitivity) /
         static_cast<float>(keys::kMaxLookSensitivity - keys::kMinLookSensitivity);
}

// The inverse of SensitivityToBar; rounding, not truncating, brings a stored percent back
// unchanged despite float error.
int PlayerSettings::BarToSensitivity(float value) {
  const float span = static_cast<float>(keys::kMaxLookSensitivity - keys::kMinLookSensitivity);
  return keys::kMinLookSensitivity + static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * span));
}

void PlayerSettings::Start() {
  if (effectsVolume) {
    // Placed without notifying, since this is not a change by the player and nothing needs
    // storing.
    effectsVolume->SetValueWithoutNotify(static_cast<float>(Volume(keys::kEffectsVolume)) / 100.0f);
    effectsToken_ = effectsVolume->onValueChanged.AddListener([this] {
      rt::Prefs::SetInt(keys::kEffectsVolume, Percent(effectsVolume->value()));
      Show();
    });
  }
  if (musicVolume) {
    musicVolume->SetValueWithoutNotify(static_cast<float>(Volume(keys::kMusicVolume)) / 100.0f);
    musicToken_ = musicVolume->onValueChanged.AddListener([this] {
      rt::Prefs::SetInt(keys::kMusicVolume, Percent(musicVolume->value()));
      Show();
    });
  }
  if (lookSensitivity) {
    lookSensitivity->SetValueWithoutNotify(
        SensitivityToBar(rt::Prefs::GetInt(keys::kLookSensitivity, keys::kDefaultLookSensitivity)));
    lookToken_ = lookSensitivity->onValueChanged.AddListener([this] {
      rt::Prefs::SetInt(keys::kLookSensitivity, BarToSensitivity(lookSensitivity->value()));
      Show();
    });
  }
  // The bars were placed silently, so no listener has filled in the texts yet.
  Show();
}

void PlayerSettings::OnDestroy() {
  // A token of 0 means Start never added this listener.
  if (effectsVolume && effectsToken_) effectsVolume->onValueChanged.RemoveListener(effectsToken_);
  if (musicVolume && musicToken_) musicVolume->onValueChanged.RemoveListener(musicToken_);
  if (lookSensitivity && lookToken_) lookSensitivity->onValueChanged.RemoveListener(lookToken_);
}

void PlayerSettings::ToggleLeftHanded() {
  // Any stored value but 1 counts as off, so the first switch from it gives 1.
  rt::Prefs::SetInt(keys::kLeftHanded, rt::Prefs::GetInt(keys::kLeftHanded) == 1 ? 0 : 1);
  Show();
}

void PlayerSettings::Show() {
  if (effectsVolumeText) effectsVolumeText->text = std::to_string(Volume(keys::kEffectsVolume)) + "%";
  if (musicVolumeText) musicVolumeText->text = std::to_string(Volume(keys::kMusicVolume)) + "%";
  if (lookSensitivityText) {
    // The same limits as in SensitivityToBar, so text and bar agree even on an out-of-range value.
    const int p = std::clamp(rt::Prefs::GetInt(keys::kLookSensitivity, keys::kDefaultLookSensitivity),
                             keys::kMinLookSensitivity, keys::kMaxLookSensitivity);
    lookSensitivityText->text = std::to_string(p) + "%";
  }
  if (leftHandedText)
    leftHandedText->text = rt::Prefs::GetInt(keys::kLeftHanded) == 1 ? "LEFT-HANDED: ON" : "LEFT-HANDED: OFF";
}
