// The sky pass.
#include "platform/render/sky_renderer.h"

#include <string>

#include <glm/gtc/type_ptr.hpp>

namespace rt::render {

SkyRenderer::SkyRenderer(RenderService& service) {
  std::string error;
  program_ = ShaderProgram::Load(service.files(), service.shaderDir(), "sky", &error);
  if (!program_) service.ReportError(error);
  glGenVertexArrays(1, &vao_);
}

SkyRenderer::~SkyRenderer() { glDeleteVertexArrays(1, &vao_); }

void SkyRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass != Pass::Opaque || !program_) return;
  // Drawn after the opaque world at the far plane, so only the pixels nothing covers are
  // shaded (about half the screen in a hunt, instead of all of it), and only above the
  // horizon (half of an empty view).
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  program_->Use();
  program_->SetMatrix("viewProjection", glm::value_ptr(view.viewProjection));
  program_->Set("skyTop", view.skyTop.r, view.skyTop.g, view.skyTop.b);
  program_->Set("skyHorizon", view.skyHorizon.r, view.skyHorizon.g, view.skyHorizon.b);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 24 * 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

DINO_RENDERER(SkyRenderer, 900)

}  // namespace rt::render
