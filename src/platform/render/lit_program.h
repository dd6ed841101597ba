// The uniforms every lit shader shares (camera, sunlight, fog; assets/shaders/lighting.glsl),
// set from the frame's view in one call.
#pragma once
#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

void SetLitUniforms(ShaderProgram& program, const FrameView& view);

}  // namespace rt::render
