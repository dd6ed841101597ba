// The settings panel's own controls beyond sound and quality: the effects and music volumes, the
// look sensitivity and the left-handed layout, each kept in its preference key.
#pragma once
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class PlayerSettings : public rt::Behaviour {
 public:
  rt::Scrollbar* effectsVolume = nullptr;    // 0 … 100 percent along the bar
  rt::Scrollbar* musicVolume = nullptr;      // 0 … 100 percent along the bar
  rt::Scrollbar* lookSensitivity = nullptr;  // the sensitivity's range along the bar
  rt::Text* effectsVolumeText = nullptr;     // each value as the player reads it
  rt::Text* musicVolumeText = nullptr;
  rt::Text* lookSensitivityText = nullptr;
  rt::Text* leftHandedText = nullptr;        // "LEFT-HANDED: ON" / "OFF"

  // The bars show the stored values; moving one stores its value.
  void Start() override;
  void OnDestroy() override;
  // Switches the fire and zoom buttons to the other side (for the hunts to come).
  void ToggleLeftHanded();

  // A bar's place for a stored sensitivity, and the sensitivity at a bar's place.
  static float SensitivityToBar(int percent);
  static int BarToSensitivity(float value);

  static void Reflect(rt::ClassBuilder<PlayerSettings>& c);

 private:
  void Show();
  int effectsToken_ = 0, musicToken_ = 0, lookToken_ = 0;
};
