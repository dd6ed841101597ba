// The water planes: gathered, culled, sorted and drawn.
#include "platform/render/water_renderer.h"

#include <algorithm>
#include <string>

#include "platform/look/water_plane.h"
#include "platform/render/lit_program.h"

namespace rt::render {

// Keeps a list of the water rectangles worth drawing and blends them over the scene. Prepare
// refills it each frame with the planes near enough and in view; Draw, in the transparent pass
// alone, sends each one's bounds, colour and waves to one program. If that program failed to load,
// no water is drawn.
WaterRenderer::WaterRenderer(RenderService& service) {
  std::string error;
  program_ = ShaderProgram::Load(service.files(), service.shaderDir(), "water", &error);
  if (!program_) service.ReportError(error);
  glGenVertexArrays(1, &vao_);  // the corners come from the vertex shader
}

WaterRenderer::~WaterRenderer() { glDeleteVertexArrays(1, &vao_); }

void WaterRenderer::Prepare(Engine& engine, const FrameView& view) {
  planes_.clear();
  WaterPlane::ForEachOf(&engine, [&](WaterPlane& w) {
    const Vector3 c = w.transform().position();
    // The area is centred on the transform: 10 by 4 gives half sizes 5 and 2. A negative size
    // counts as positive, and a zero side drops the plane.
    const float y = w.SurfaceHeight(), hx = std::fabs(w.area.x) / 2, hz = std::fabs(w.area.y) / 2;
    if (hx <= 0 || hz <= 0) return;
    const glm::vec3 lo{c.x - hx, y, c.z - hz}, hi{c.x + hx, y, c.z + hz};
    const float d = BoxDistance(view.eye, lo, hi);
    if (d > view.visibleDistance || !view.frustum.BoxVisible(lo, hi)) return;
    planes_.push_back(
        {lo, hi, {w.color.r, w.color.g, w.color.b, mathf::Clamp01(w.color.a)}, mathf::Clamp01(w.waveHeight), d});
  });
  // Drawing writes no depth, so this order alone decides which overlapping plane blends on top.
  std::sort(planes_.begin(), planes_.end(), [](const Plane& a, const Plane& b) { return a.distance > b.distance; });
}

void WaterRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass != Pass::Transparent || !program_ || planes_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  program_->Use();
  SetLitUniforms(*program_, view);
  // A large float loses small steps, so time wraps each hour: 3725 s is sent as 125.
  program_->Set("time", static_cast<float>(std::fmod(view.time, 3600.0)));
  program_->Set("skyTop", view.skyTop.r, view.skyTop.g, view.skyTop.b);
  glBindVertexArray(vao_);
  for (const Plane& p : planes_) {
    program_->Set("area", p.lo.x, p.lo.z, p.hi.x, p.hi.z);
    program_->Set("surface", p.lo.y);
    program_->Set("waterColor", p.color.r, p.color.g, p.color.b, p.color.a);
    program_->Set("waves", p.waves);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

DINO_RENDERER(WaterRenderer, 500)

}  // namespace rt::render
