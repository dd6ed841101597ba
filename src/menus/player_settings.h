// The settings panel's own controls beyond sound and quality: the effects and music volumes, the
// look sensitivity, the left-handed layout, the upside-down look, the hip field of view, the
// display mode, vsync and the hunt's keys, each kept in its preference key.
#pragma once
#include <string>
#include "platform/core/runtime.h"

#include "platform/input/input.h"
#include "platform/ui/widgets.h"

class PlayerSettings : public rt::Behaviour {
 public:
  rt::Scrollbar* effectsVolume = nullptr;    // 0 … 100 percent along the bar
  rt::Scrollbar* musicVolume = nullptr;      // 0 … 100 percent along the bar
  rt::Scrollbar* lookSensitivity = nullptr;  // the sensitivity's range along the bar
  rt::Text* effectsVolumeText = nullptr;     // each value as the player reads it
  rt::Text* musicVolumeText = nullptr;
  rt::Text* lookSensitivityText = nullptr;
  rt::Text* leftHandedText = nullptr;    // "LEFT-HANDED: ON" / "OFF"
  rt::Text* invertYText = nullptr;       // "INVERT Y: ON" / "OFF"
  rt::Scrollbar* fieldOfView = nullptr;  // the hip view's range of degrees along the bar
  rt::Text* fieldOfViewText = nullptr;   // "60°"
  rt::Text* displayModeText = nullptr;   // "DISPLAY: WINDOW" / "DISPLAY: FULLSCREEN"
  rt::Text* vsyncText = nullptr;         // "VSYNC: ON" / "OFF"
  // Each hunt action's key ("FIRE: LEFT MOUSE"), or "FIRE: PRESS A KEY" while it waits for one.
  rt::Text* fireKeyText = nullptr;
  rt::Text* scopeKeyText = nullptr;
  rt::Text* reloadKeyText = nullptr;

  // The bars show the stored values; moving one stores its value.
  void Start() override;
  void OnDestroy() override;
  // Switches the fire and zoom buttons to the other side (for the hunts to come).
  void ToggleLeftHanded();
  void ToggleInvertY();
  // Window or full screen, and vsync: stored, and applied to the window at once.
  void ToggleDisplayMode();
  void ToggleVsync();
  // The action's key (0 fire, 1 scope, 2 reload; KeyBindings::Action) becomes the next key or
  // mouse button pressed; Esc (the back key) gives up waiting.
  void BindKey(int action);
  void ResetKeys();
  // While a key is waited for, the next one pressed binds; leaving the panel gives up waiting.
  void Update() override;
  void OnDisable() override;

  // How a key reads on the panel: "LEFT MOUSE", "ESC", "R".
  static std::string KeyCaption(rt::Key key);

  // A bar's place for a stored sensitivity, and the sensitivity at a bar's place.
  static float SensitivityToBar(int percent);
  static int BarToSensitivity(float value);
  static float FieldOfViewToBar(int degrees);
  static int BarToFieldOfView(float value);

  static void Reflect(rt::ClassBuilder<PlayerSettings>& c);

 private:
  void Show();
  int effectsToken_ = 0, musicToken_ = 0, lookToken_ = 0, fovToken_ = 0;
  int waitingFor_ = -1;  // the action waiting for its key, or -1
};
