// How a scene looks: its sky, fog, sunlight and night tint. A scene sets one up like any other
// component; the renderer reads the one switched on last (defaults: a clear day).
#pragma once
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/look/visual_list.h"

namespace rt {

class SceneLook : public Behaviour {
 public:
  // ---- Scene fields ----
  Color skyTop{0.28f, 0.50f, 0.82f};       // the sky straight up
  Color skyHorizon{0.74f, 0.84f, 0.92f};   // the sky at the horizon (and the fog's colour)
  Color groundColor{0.38f, 0.55f, 0.27f};  // the ground's base colour where nothing else says
  float fogStart = 80;                     // metres from the eye where fog begins
  float fogEnd = 600;                      // metres where it hides everything
  bool fog = true;
  Vector3 lightDirection{-0.35f, -1.0f, -0.25f};  // the way the sunlight travels (world)
  Color lightColor{1.0f, 0.96f, 0.88f};
  Color ambientColor{0.38f, 0.42f, 0.50f};  // light from the sky on shaded sides
  Color nightTint{0.10f, 0.14f, 0.32f, 0};  // multiplied in by its alpha (0: day)

  // The look of `engine`'s scene: the one switched on last, or nullptr (the renderer then uses
  // a default-made SceneLook's values).
  static SceneLook* Active(const World* world) { return visuals_.LastOf(world); }
  // The sunlight's direction as a unit vector (straight down for a zero one).
  Vector3 LightDirection() const;

  void OnEnable() override { visuals_.Add(this); }
  void OnDisable() override { visuals_.Remove(this); }
  static void Reflect(ClassBuilder<SceneLook>& c);

 private:
  inline static VisualList<SceneLook> visuals_;
};

}  // namespace rt
