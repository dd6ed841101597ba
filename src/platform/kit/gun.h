// The kit's rifle: fires bullets from the view along the aim, cycles its bolt between shots,
// reloads when the magazine is empty, and raises its scope (narrow view, overlay, sway).
#pragma once
#include <string>

#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/kit/rifle_profile.h"

namespace rt {
class ClipPlayer;
class Model;
}  // namespace rt
class FPSCamera;
class FPSController;

class Gun : public rt::Behaviour {
 public:
  // The scoped view sways (on at process start). Scripts switch it off for exact shots.
  static bool ViewSway;

  // ---- Scene settings ----
  RifleProfile* Profile = nullptr;      // what this rifle is; a plain rifle when unset
  rt::Object* BulletObject = nullptr;   // the bullet copied for each shot; a bare one when unset
  rt::ClipPlayer* Animation = nullptr;  // the rifle's clips; found on the rifle when unset
  std::string FireClip = "fire";
  std::string BoltClip = "bolt";
  std::string ReloadClip = "reload";
  rt::SoundClip* SoundBoltStart = nullptr;
  rt::SoundClip* SoundBoltEnd = nullptr;
  rt::SoundClip* SoundReloadStart = nullptr;
  rt::SoundClip* SoundReloadEnd = nullptr;

  // ---- State ----
  int AmmoIn = 0;          // rounds in the magazine (full when the rifle is created)
  bool Zooming = false;    // the scope is up
  bool Cycling = false;    // the bolt is being worked after a shot
  bool Reloading = false;  // a reload runs
  int ShotsFired = 0;

  // Shows or hides the rifle (its object); a hidden rifle takes its scope down.
  void SetActive(bool active);
  // Fires one round when the rifle is ready and loaded; an empty magazine starts a reload.
  // Returns whether a bullet left the barrel.
  bool Fire();
  // Raises or lowers the scope.
  void SetZoom(bool zoom);
  // Starts a reload when the rifle is ready and its magazine is not full (the player asked
  // for one); returns whether it started.
  bool Reload();
  // Rounds after a completed reload: from the rifle chosen in the gun shop ("PlayerGuns").
  int MagazineAfterReload() const;
  // The profile in force (a plain rifle's when none is set).
  const RifleProfile& profile() const;
  // The model drawn in the hunter's hands: the profile's view model, else the clip player's,
  // else the plain "Rifle"; null when none is loaded.
  const rt::Model* viewModel() const;
  bool ready() const { return !Cycling && !Reloading; }

  void Awake() override;
  void Update() override;
  void OnDisable() override;

  static void Reflect(rt::ClassBuilder<Gun>& c);

 private:
  void StartReload();
  void Sound(rt::SoundClip* clip);
  bool PlayClip(const std::string& name);
  void ApplyScope();
  void WearViewModel();
  FPSCamera* camera() const;
  FPSController* motor() const;
  float cycleLeft_ = 0;
  float reloadTime_ = 0;
  bool reloadByClip_ = false;
  float swayPhase_[2] = {0, 0};
  const rt::Model* viewModel_ = nullptr;
  rt::SoundClip* shotSound_ = nullptr;
};
