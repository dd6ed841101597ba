// The settings panel's volumes, look sensitivity and left-handed layout.
#include "menus/player_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "hunt/controls/desktop_controls.h"
#include "hunt/controls/key_bindings.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

// Ties the settings panel to the preference store. Start places each bar from its stored value and
// then listens to it; a moved bar or a toggle writes its preference and calls Show, which reads
// everything back and rewrites the captions, so the text follows what is stored. Rebinding a key
// is a small state kept in waitingFor_: BindKey sets it, Update takes the next key press, and
// Escape, ResetKeys or OnDisable ends the wait. OnDestroy detaches the listeners Start attached.
void PlayerSettings::Reflect(rt::ClassBuilder<PlayerSettings>& c) {
  c.Field("effectsVolume", &PlayerSettings::effectsVolume);
  c.Field("musicVolume", &PlayerSettings::musicVolume);
  c.Field("lookSensitivity", &PlayerSettings::lookSensitivity);
  c.Field("effectsVolumeText", &PlayerSettings::effectsVolumeText);
  c.Field("musicVolumeText", &PlayerSettings::musicVolumeText);
  c.Field("lookSensitivityText", &PlayerSettings::lookSensitivityText);
  c.Field("leftHandedText", &PlayerSettings::leftHandedText);
  c.Field("invertYText", &PlayerSettings::invertYText);
  c.Field("fieldOfView", &PlayerSettings::fieldOfView);
  c.Field("fieldOfViewText", &PlayerSettings::fieldOfViewText);
  c.Field("displayModeText", &PlayerSettings::displayModeText);
  c.Field("vsyncText", &PlayerSettings::vsyncText);
  c.Field("fireKeyText", &PlayerSettings::fireKeyText);
  c.Field("scopeKeyText", &PlayerSettings::scopeKeyText);
  c.Field("reloadKeyText", &PlayerSettings::reloadKeyText);
  c.State("waitingFor", &PlayerSettings::waitingFor_);
  c.Handler("ToggleLeftHanded", &PlayerSettings::ToggleLeftHanded);
  c.Handler("ToggleInvertY", &PlayerSettings::ToggleInvertY);
  c.Handler("ToggleDisplayMode", &PlayerSettings::ToggleDisplayMode);
  c.Handler("ToggleVsync", &PlayerSettings::ToggleVsync);
  c.Handler("BindKey", &PlayerSettings::BindKey);
  c.Handler("ResetKeys", &PlayerSettings::ResetKeys);
}
DINO_COMPONENT(PlayerSettings)

namespace {
// A key never stored reads as full volume, and a stored value out of range is pulled to the nearer
// end, so bar and caption can't leave the scale.
int Volume(std::string_view key) { return std::clamp(rt::Prefs::GetInt(key, keys::kFullVolume), 0, keys::kFullVolume); }
// Rounds to the nearest percent: 0.476 gives 48, where a plain cast would give 47.
int Percent(float value) { return static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * 100.0f)); }
}  // namespace

float PlayerSettings::SensitivityToBar(int percent) {
  const int p = std::clamp(percent, keys::kMinLookSensitivity, keys::kMaxLookSensitivity);
  // Both sides become float before the division; in integers every value below the maximum would
  // give 0. The clamp above keeps the result within 0 to 1.
  return static_cast<float>(p - keys::kMinLookSensitivity) /
         static_cast<float>(keys::kMaxLookSensitivity - keys::kMinLookSensitivity);
}

// The inverse of SensitivityToBar. Rounding, not truncating, brings a stored percent back
// unchanged after the trip through float. With limits of 50 and 150, say, a bar at 0.25 gives 50 +
// 25 = 75.
int PlayerSettings::BarToSensitivity(float value) {
  const float span = static_cast<float>(keys::kMaxLookSensitivity - keys::kMinLookSensitivity);
  return keys::kMinLookSensitivity + static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * span));
}

// The same linear mapping as SensitivityToBar, over the field of view's limits in degrees.
float PlayerSettings::FieldOfViewToBar(int degrees) {
  const int d = std::clamp(degrees, keys::kMinFieldOfView, keys::kMaxFieldOfView);
  return static_cast<float>(d - keys::kMinFieldOfView) /
         static_cast<float>(keys::kMaxFieldOfView - keys::kMinFieldOfView);
}

int PlayerSettings::BarToFieldOfView(float value) {
  const float span = static_cast<float>(keys::kMaxFieldOfView - keys::kMinFieldOfView);
  return keys::kMinFieldOfView + static_cast<int>(std::lround(std::clamp(value, 0.0f, 1.0f) * span));
}

std::string PlayerSettings::KeyCaption(rt::Key key) {
  switch (key) {
    case rt::Key::Mouse0: return "LEFT MOUSE";
    case rt::Key::Mouse1: return "RIGHT MOUSE";
    case rt::Key::Mouse2: return "MIDDLE MOUSE";
    case rt::Key::Escape: return "ESC";
    default: break;
  }
  std::string name = rt::KeyName(key);
  // Drops the five-letter prefix, so a name such as "Alpha7" reads "7".
  if (name.starts_with("Alpha")) name = name.substr(5);
  // toupper is undefined for negative values other than EOF, which a plain char may hold, hence
  // the cast to unsigned char.
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

void PlayerSettings::Start() {
  if (effectsVolume) {
    // The bar is placed before its listener is attached and without notifying, so opening the
    // panel doesn't write a rounded value back to the store.
    effectsVolume->SetValueWithoutNotify(static_cast<float>(Volume(keys::kEffectsVolume)) / 100.0f);
    // The listener captures this, so it must not outlive the component; the token kept here is
    // what OnDestroy uses to remove it.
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
  if (fieldOfView) {
    // Takes the angle from DesktopControls, as Show does, so bar and caption start from the same
    // number.
    fieldOfView->SetValueWithoutNotify(FieldOfViewToBar(DesktopControls::FieldOfView()));
    fovToken_ = fieldOfView->onValueChanged.AddListener([this] {
      rt::Prefs::SetInt(keys::kFieldOfView, BarToFieldOfView(fieldOfView->value()));
      Show();
    });
  }
  Show();
}

void PlayerSettings::OnDestroy() {
  // A token of 0 means Start never subscribed, so there is nothing to remove.
  if (fieldOfView && fovToken_) fieldOfView->onValueChanged.RemoveListener(fovToken_);
  if (effectsVolume && effectsToken_) effectsVolume->onValueChanged.RemoveListener(effectsToken_);
  if (musicVolume && musicToken_) musicVolume->onValueChanged.RemoveListener(musicToken_);
  if (lookSensitivity && lookToken_) lookSensitivity->onValueChanged.RemoveListener(lookToken_);
}

void PlayerSettings::ToggleLeftHanded() {
  // Only 1 counts as on, so any other stored value turns into 1 at the first press.
  rt::Prefs::SetInt(keys::kLeftHanded, rt::Prefs::GetInt(keys::kLeftHanded) == 1 ? 0 : 1);
  Show();
}

void PlayerSettings::ToggleInvertY() {
  rt::Prefs::SetInt(keys::kInvertY, rt::Prefs::GetInt(keys::kInvertY) == 1 ? 0 : 1);
  Show();
}

void PlayerSettings::ToggleDisplayMode() {
  const bool on = rt::Prefs::GetInt(keys::kFullscreen) != 1;
  rt::Prefs::SetInt(keys::kFullscreen, on ? 1 : 0);
  rt::Device::Get().SetFullscreen(on);
  Show();
}

void PlayerSettings::ToggleVsync() {
  // Vsync reads the other way round from the display mode: only 0 is off and a key never stored
  // counts as on, so the first press on a fresh store switches it off.
  const bool on = rt::Prefs::GetInt(keys::kVsync, 1) == 0;
  rt::Prefs::SetInt(keys::kVsync, on ? 1 : 0);
  rt::Device::Get().SetVsync(on);
  Show();
}

void PlayerSettings::BindKey(int action) {
  // An action outside the range becomes -1, which also ends a wait already under way. Update
  // relies on this range when it casts the index to an Action.
  waitingFor_ = action >= 0 && action < KeyBindings::kActionCount ? action : -1;
  Show();
}

void PlayerSettings::ResetKeys() {
  KeyBindings::ResetAll();
  waitingFor_ = -1;
  Show();
}

void PlayerSettings::OnDisable() {
  if (waitingFor_ < 0) return;
  // Without this, the panel would still be waiting when shown again and would bind the first key
  // pressed.
  waitingFor_ = -1;
  Show();
}

void PlayerSettings::Update() {
  if (waitingFor_ < 0) return;
  // Tested before the scan below, so Escape ends the wait instead of being bound.
  if (rt::Input::GetKeyDown(rt::Key::Escape)) {
    waitingFor_ = -1;
    Show();
    return;
  }
  // Scans in enum order and stops at the first hit, so of two keys pressed in the same frame the
  // one with the lower value is bound. Pad keys are passed over, and the wait goes on.
  for (int k = static_cast<int>(rt::Key::None) + 1; k < static_cast<int>(rt::Key::Count); ++k) {
    const auto key = static_cast<rt::Key>(k);
    if (rt::IsPadKey(key) || !rt::Input::GetKeyDown(key)) continue;
    KeyBindings::Bind(static_cast<KeyBindings::Action>(waitingFor_), key);
    waitingFor_ = -1;
    Show();
    return;
  }
}

void PlayerSettings::Show() {
  if (effectsVolumeText) effectsVolumeText->text = std::to_string(Volume(keys::kEffectsVolume)) + "%";
  if (musicVolumeText) musicVolumeText->text = std::to_string(Volume(keys::kMusicVolume)) + "%";
  if (lookSensitivityText) {
    // Clamped to the same limits as SensitivityToBar, so the caption agrees with the bar even when
    // the stored value is out of range.
    const int p = std::clamp(rt::Prefs::GetInt(keys::kLookSensitivity, keys::kDefaultLookSensitivity),
                             keys::kMinLookSensitivity, keys::kMaxLookSensitivity);
    lookSensitivityText->text = std::to_string(p) + "%";
  }
  if (leftHandedText)
    leftHandedText->text = rt::Prefs::GetInt(keys::kLeftHanded) == 1 ? "LEFT-HANDED: ON" : "LEFT-HANDED: OFF";
  if (invertYText) invertYText->text = rt::Prefs::GetInt(keys::kInvertY) == 1 ? "INVERT Y: ON" : "INVERT Y: OFF";
  if (fieldOfViewText) fieldOfViewText->text = std::to_string(DesktopControls::FieldOfView()) + "\u00B0";
  if (displayModeText)
    displayModeText->text = rt::Prefs::GetInt(keys::kFullscreen) == 1 ? "DISPLAY: FULLSCREEN" : "DISPLAY: WINDOW";
  if (vsyncText) vsyncText->text = rt::Prefs::GetInt(keys::kVsync, 1) == 0 ? "VSYNC: OFF" : "VSYNC: ON";
  // Indexed by action, so the order must follow KeyBindings::Action: fire, scope, reload. The loop
  // runs to kActionCount, so a new action needs its own entry here.
  rt::Text* const keyTexts[] = {fireKeyText, scopeKeyText, reloadKeyText};
  for (int i = 0; i < KeyBindings::kActionCount; ++i) {
    if (!keyTexts[i]) continue;
    const auto a = static_cast<KeyBindings::Action>(i);
    // With waitingFor_ at 1, the scope row asks for a key while the other two go on showing
    // theirs.
    keyTexts[i]->text = std::string(KeyBindings::Caption(a)) + ": " +
                        (waitingFor_ == i ? std::string("PRESS A KEY") : KeyCaption(KeyBindings::KeyOf(a)));
  }
}
