// The rig's view: where the player looks from, its field of view, and whether the scope
// overlay covers it. The renderer draws the scene through it (or through the action camera
// while that one follows something). Sounds are heard from it while it is enabled.
#pragma once
#include "platform/core/runtime.h"
#include "platform/look/rig_look.h"
#include "platform/look/visual_list.h"

// A RigView: the rifle under it is drawn over the world, not in it.
class FPSCamera : public rt::RigView {
 public:
  float NormalFieldOfView = 60;  // degrees, vertical, without the scope
  float FieldOfView = 60;        // degrees now
  bool ScopeOverlay = false;     // the scope's ring and cross-hair cover the view

  void Awake() override { FieldOfView = NormalFieldOfView; }
  void OnEnable() override;
  void OnDisable() override;
  // The rig camera of `engine`'s scene switched on last (the one the renderer looks through).
  static FPSCamera* Active(const rt::World* world) { return visuals_.LastOf(world); }
  // The scope is up (narrow view, overlay) or down (the normal view).
  void SetScope(bool up, float zoomFieldOfView);

  static void Reflect(rt::ClassBuilder<FPSCamera>& c);

 private:
  inline static rt::VisualList<FPSCamera> visuals_;
};
