// How the ground is coloured beyond its grass (SceneLook's ground colour): rock where it is
// steep, snow above a snow line or everywhere on a snowy level. The terrain renderer reads the
// one switched on last (defaults: a green land with snow only on the highest tops).
#pragma once
#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/look/visual_list.h"

namespace rt {

class TerrainLook : public Behaviour {
 public:
  // ---- Scene fields ----
  Color rockColor{0.50f, 0.47f, 0.44f};
  Color snowColor{0.68f, 0.71f, 0.76f};
  float rockSlope = 34;    // degrees from level where rock shows through the grass
  float snowLine = 0.82f;  // share of the terrain's height (its size.y) above which snow lies
  float snowCover = 0;     // 0..1: snow at every height (1: a snowy level; rock still shows)

  static TerrainLook* Active(const World* world) { return visuals_.LastOf(world); }

  void OnEnable() override { visuals_.Add(this); }
  void OnDisable() override { visuals_.Remove(this); }
  static void Reflect(ClassBuilder<TerrainLook>& c);

 private:
  inline static VisualList<TerrainLook> visuals_;
};

}  // namespace rt
