// Water: every WaterPlane switched on, drawn in the transparent pass far to near, blended over
// what lies below, with waves in its shading (the surface itself stays flat: the ground under
// shallow water never pokes through a moving mesh) and the sun's glint, in fog.
#pragma once
#include <memory>

#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

class WaterRenderer : public Renderer {
 public:
  explicit WaterRenderer(RenderService& service);
  ~WaterRenderer() override;
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;
  int planesDrawn() const { return static_cast<int>(planes_.size()); }

 private:
  struct Plane {
    glm::vec3 lo, hi;  // the rectangle at its height (lo.y == hi.y)
    glm::vec4 color;
    float waves;
    float distance;  // from the eye, for the order
  };
  std::unique_ptr<ShaderProgram> program_;
  GLuint vao_ = 0;
  std::vector<Plane> planes_;
};

}  // namespace rt::render
