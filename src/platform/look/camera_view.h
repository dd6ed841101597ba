// A plain viewpoint for scenes without the hunter's rig (menus over a landscape, the demo):
// the renderer looks along its object's forward when no rig camera or action camera shows.
#pragma once
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/look/visual_list.h"

namespace rt {

class CameraView : public Behaviour {
 public:
  float fieldOfView = 60;  // degrees, vertical
  float nearClip = 0.3f;   // metres
  float farClip = 1500;    // metres

  // The viewpoint of `engine`'s scene switched on last, or nullptr.
  static CameraView* Active(const World* world) { return visuals_.LastOf(world); }

  void OnEnable() override { visuals_.Add(this); }
  void OnDisable() override { visuals_.Remove(this); }
  static void Reflect(ClassBuilder<CameraView>& c);

 private:
  inline static VisualList<CameraView> visuals_;
};

}  // namespace rt
