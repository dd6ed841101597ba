// What the hunt's screen shows beside the mission's own labels: the kills so far, the rounds in
// the magazine with the reload cue, the hip-fire crosshair, the hit marker, the kill toast, and
// the kill camera's moment (the HUD hidden, a tap or click skips it). It only reads the hunt and
// the rig; the rules of the hunt stay with their owners.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/runtime.h"

class GunHanddle;
class AS_ActionCamera;
namespace rt {
class Text;
}

class HuntHud : public rt::Behaviour {
 public:
  static constexpr float kHitMarkerSeconds = 0.35f;
  static constexpr float kToastSeconds = 1.4f;
  static constexpr float kPulsesPerSecond = 1.5f;

  // ---- Scene settings ----
  GunHanddle* rig = nullptr;        // the rifle handler
  rt::Text* tally = nullptr;        // "N /", before the mission's total label
  rt::Text* rounds = nullptr;       // rounds in the magazine
  rt::Text* reloadLabel = nullptr;  // pulses while the magazine is empty
  rt::Object* crosshair = nullptr;  // shown while the hunt runs without the scope
  rt::Object* hitMarker = nullptr;  // shown a moment after a bullet strikes a creature
  rt::Object* toast = nullptr;      // shown a moment after a death
  rt::Text* toastLabel = nullptr;   // "KILL" or "HEAD SHOT"
  std::vector<rt::Object*> hud;     // hidden while the kill camera looks at a creature

  // The kill camera looks at a struck creature (not riding a bullet).
  static bool KillCameraHolds(const rt::World& world);

  void Start() override;
  void Update() override;
  static void Reflect(rt::ClassBuilder<HuntHud>& c);

 private:
  void ShowHud(bool shown);
  int kills_ = 0, heads_ = 0;
  std::uint64_t lastStrike_ = 0;
  double hitUntil_ = -1, toastUntil_ = -1;
  bool hudShown_ = true;
  std::vector<bool> hudWasActive_;
  float reloadAlpha_ = 1;
};
