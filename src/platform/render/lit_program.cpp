// Setting the shared lighting and fog uniforms.
#include "platform/render/lit_program.h"

#include <glm/gtc/type_ptr.hpp>

namespace rt::render {

// Copies a frame's camera, light and fog into the program's uniforms by name. Fog takes the
// horizon's colour, so distant ground fades into the sky. glUniform2f writes to the program in
// use, which must be `p`.
void SetLitUniforms(ShaderProgram& p, const FrameView& v) {
  p.SetMatrix("viewProjection", glm::value_ptr(v.viewProjection));
  p.Set("eye", v.eye.x, v.eye.y, v.eye.z);
  p.Set("lightDirection", v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
  p.Set("lightColor", v.lightColor.r, v.lightColor.g, v.lightColor.b);
  p.Set("ambientColor", v.ambientColor.r, v.ambientColor.g, v.ambientColor.b);
  p.Set("fogColor", v.skyHorizon.r, v.skyHorizon.g, v.skyHorizon.b);
  glUniform2f(p.Uniform("fogRange"), v.fogStart, v.fogEnd);
}

}  // namespace rt::render
