// What the hunter's rig shows, as the renderer draws it: the eye the world is seen through, the
// rifle's view model, its shots (each flashes at the muzzle), the scope and its reticle, the
// bullet the action camera follows and where bullets struck. The kit describes it (its service
// is the rig's LookSource); the renderer draws the description and never reads the kit.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/look/look_source.h"
#include "platform/look/model_look.h"

namespace rt {

// A camera that carries the rifle: objects under it are drawn over the world by the rig's
// renderer, never in the world by the models' one. The kit's rig camera is one.
class RigView : public Behaviour {};

// The scope's reticles, numbered as the scope's shader draws them.
enum class ScopeReticle {
  MilDot = 0,     // fine cross-hairs, heavy posts at the sides and below, dots each way
  Duplex = 1,     // heavy posts from a third of the way out on all four sides
  FineCross = 2,  // hairlines edge to edge and a small centre dot
};

// Where a bullet struck: the renderer raises a puff there (blood on a hit receiver, dust on the
// ground or scenery) for a moment of game time.
struct StrikeLook {
  Vector3 point{}, normal{};
  bool onReceiver = false;   // a hit receiver (a creature's zone), not the ground or scenery
  double time = 0;           // the game clock when it struck
  std::uint64_t number = 0;  // counts every strike since the kit began, from 1
};

struct RigLook {
  // The eye: the rig's camera, or the action camera while it follows a bullet or a target;
  // nullptr without a rig (the scene's plain viewpoint shows then).
  const Transform* eye = nullptr;
  float fieldOfView = 60;  // degrees, vertical: the rig's now (the scope narrows it)
  // The action camera follows something: no rifle and no scope, the followed bullet drawn.
  bool following = false;
  const Transform* bullet = nullptr;  // the bullet it follows while that one flies

  // The rifle held under the rig's camera (nullptr: none), and its shots so far: each new shot
  // of the same rifle flashes at its muzzle.
  const void* rifle = nullptr;
  int shotsFired = 0;
  bool scope = false;  // the scope overlay covers the view
  ScopeReticle reticle = ScopeReticle::MilDot;
  // The rifle's view model while it shows (a rig, not scoped, not following): its form, the
  // clip player that poses it (nullptr: it stands at rest; named, never read), its pose (the
  // clip player's object and parts; no parts: at rest) and the rifle's own transform, which the
  // posed parts are placed relative to.
  const ModelForm* viewModel = nullptr;
  const void* viewModelClips = nullptr;
  PosedModel viewModelPose{};
  const Transform* rifleTransform = nullptr;

  // The latest strikes, oldest first (nullptr: none kept).
  const std::vector<StrikeLook>* strikes = nullptr;
};

}  // namespace rt
