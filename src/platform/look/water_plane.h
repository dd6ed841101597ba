// A water surface: a level rectangle (a lake, a river's reach, the sea to the horizon) drawn
// see-through with gentle waves. The water renderer draws every one switched on.
#pragma once
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/look/visual_list.h"

namespace rt {

class Engine;

class WaterPlane : public Behaviour {
 public:
  // ---- Scene fields ----
  float height = 0;                         // the surface above the object's position, metres
  Vector2 area{100, 100};                   // x and z extents, centred on the object
  Color color{0.15f, 0.40f, 0.50f, 0.80f};  // alpha: how much of the ground below it hides
  float waveHeight = 0.5f;                  // 0..1: how strongly the surface ripples

  // The world height of the surface.
  float SurfaceHeight() const { return transform().position().y + height; }

  template <class F>
  static void ForEachOf(const Engine* engine, F&& f) {
    visuals_.ForEachOf(engine, f);
  }

  void OnEnable() override { visuals_.Add(this); }
  void OnDisable() override { visuals_.Remove(this); }
  static void Reflect(ClassBuilder<WaterPlane>& c);

 private:
  inline static VisualList<WaterPlane> visuals_;
};

}  // namespace rt
