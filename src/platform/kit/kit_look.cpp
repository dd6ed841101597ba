// The rig as the renderer draws it: the kit's service describes its eye, rifle, scope, followed
// bullet and strikes when a frame is drawn.
#include "platform/anim/clip_player.h"
#include "platform/core/engine.h"
#include "platform/kit/action_camera.h"
#include "platform/kit/bullet.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/gun.h"
#include "platform/kit/kit_service.h"

namespace {

rt::ScopeReticle ReticleLook(Reticle reticle) {
  switch (reticle) {
    case Reticle::Duplex: return rt::ScopeReticle::Duplex;
    case Reticle::FineCross: return rt::ScopeReticle::FineCross;
    case Reticle::MilDot: break;
  }
  return rt::ScopeReticle::MilDot;
}

}  // namespace

void KitService::Describe(rt::RigLook& look) const {
  look = {};
  look.strikes = &strikes_;
  const FPSCamera* rig = FPSCamera::Active(&engine_);
  const AS_ActionCamera* action = actionCamera();
  look.following = action && action->following();
  // Riding behind a bullet shows the world as the eye sees it, not through the scope.
  if (rig) look.fieldOfView = look.following ? rig->NormalFieldOfView : rig->FieldOfView;
  if (look.following) look.eye = &action->transform();
  else if (rig) look.eye = &rig->transform();
  if (look.following && action->ObjectTarget)
    if (const auto* b = action->ObjectTarget->GetComponent<AS_Bullet>(); b && !b->Spent) look.bullet = &b->transform();

  // The first active rifle under the rig's camera is the one in the hunter's hands.
  const Gun* gun = rig ? rig->gameObject().GetComponentInChildren<Gun>() : nullptr;
  if (gun) {
    look.rifle = gun;
    look.shotsFired = gun->ShotsFired;
  }
  if (look.following || !rig) return;
  look.scope = gun ? gun->Zooming : rig->ScopeOverlay;
  if (!gun) return;
  look.reticle = ReticleLook(gun->profile().reticle);
  if (look.scope) return;
  // The rifle's own model posed by its clips, or the plain rifle model standing still.
  rt::ClipPlayer* clips = gun->Animation && gun->Animation->model ? gun->Animation : nullptr;
  look.viewModel = clips ? clips->model : gun->viewModel();
  look.viewModelClips = clips;
  if (clips) look.viewModelPose = {&clips->transform(), clips->model, &clips->PartTransforms()};
  look.rifleTransform = &gun->transform();
}
