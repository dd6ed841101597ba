// The kit's service: loads the rifle profiles, flies every bullet once per physics step and
// describes the rig for the renderer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/look/rig_look.h"
#include "platform/physics/collision.h"

class AS_ActionCamera;
class AS_Bullet;

// The kit's service: loads the rifle profiles when installed and flies every bullet once per
// physics step, right after the physics world has stepped (so its ray casts see a world that
// is already up to date). Bullets write their transforms once a frame, in their late callback.
// It describes the rig for the renderer when a frame is drawn (kit_look.cpp).
class KitService : public rt::Service, public rt::LookSource<rt::RigLook> {
 public:
  // Where a bullet struck: the renderer raises a puff there (blood on a receiver, dust on the
  // ground or scenery). The last kStrikesKept are kept, oldest first.
  using Strike = rt::StrikeLook;
  static constexpr std::size_t kStrikesKept = 32;

  explicit KitService(rt::Engine& engine);
  // The service of `engine`; one is installed (after the physics world) when it has none.
  static KitService& Of(rt::Engine& engine);
  static KitService& Of(rt::World& world);  // the same, from game code

  // Loads a rifle profile file as RifleProfile assets; false (logged) when it is refused.
  bool LoadRifles(const std::string& path);
  // Steps every flying bullet by `dt`.
  void StepBullets(float dt);
  std::size_t bulletCount() const { return bullets_.size(); }
  // The scene's action camera (the first one switched on), or nullptr.
  AS_ActionCamera* actionCamera() const { return cameras_.empty() ? nullptr : cameras_.front(); }
  const std::vector<Strike>& recentStrikes() const { return strikes_; }
  void NoteStrike(const rt::RaycastHit& hit, bool onReceiver);

  void OnPhysicsStep(float dt) override { StepBullets(dt); }
  // What the rig shows now: the eye, the rifle, the scope, the followed bullet, the strikes.
  void Describe(rt::RigLook& look) const override;

 private:
  friend class AS_Bullet;
  friend class AS_ActionCamera;
  rt::Engine& engine_;
  std::vector<AS_Bullet*> bullets_;
  std::vector<AS_ActionCamera*> cameras_;  // kept here so a shot never searches the scene
  std::vector<Strike> strikes_;
  std::uint64_t strikeCount_ = 0;
};
