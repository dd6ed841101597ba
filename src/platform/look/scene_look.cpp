// The scene's look: its fields as scene files name them.
#include "platform/look/scene_look.h"

namespace rt {

// Ties the look's settings to their scene-file names and derives the unit sunlight direction from
// a stored vector of any length.
void SceneLook::Reflect(ClassBuilder<SceneLook>& c) {
  c.Field("skyTop", &SceneLook::skyTop);
  c.Field("skyHorizon", &SceneLook::skyHorizon);
  c.Field("groundColor", &SceneLook::groundColor);
  c.Field("fog", &SceneLook::fog);
  c.Field("fogStart", &SceneLook::fogStart);
  c.Field("fogEnd", &SceneLook::fogEnd);
  c.Field("lightDirection", &SceneLook::lightDirection);
  c.Field("lightColor", &SceneLook::lightColor);
  c.Field("ambientColor", &SceneLook::ambientColor);
  c.Field("nightTint", &SceneLook::nightTint);
}
DINO_COMPONENT(SceneLook)

Vector3 SceneLook::LightDirection() const {
  const Vector3 d = lightDirection.normalized();
  // A zero vector has no direction to normalize, so it falls back to straight down; (0, -2, 0)
  // simply becomes (0, -1, 0).
  return d == Vector3{} ? Vector3::down() : d;
}

}  // namespace rt
