// The sky: a gradient from the horizon colour to the top colour of the scene's look, drawn
// behind everything: at the far plane, at the end of the opaque pass.
#pragma once
#include <memory>

#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

class SkyRenderer : public Renderer {
 public:
  explicit SkyRenderer(RenderService& service);
  ~SkyRenderer() override;
  void Draw(Pass pass, const FrameView& view) override;

 private:
  std::unique_ptr<ShaderProgram> program_;
  GLuint vao_ = 0;  // a core context draws only with a vertex array bound, even an empty one
};

}  // namespace rt::render
