// The GL side of drawing a UiBatch: the UI shader, the quads' buffers and the glyph atlas's
// texture, shared by every renderer that draws screen quads (the widgets, the ads).
#pragma once
#include <array>
#include <cstddef>
#include <memory>

#include "platform/render/font.h"
#include "platform/render/gl.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"
#include "platform/render/ui_batch.h"

namespace rt::render {

class UiDrawer {
 public:
  // Loads the UI font (its failure reported once through `service`), the UI shaders (ui.vert
  // with one fragment stage a shape kind: ui_box, ui_glyph, ui_disc, ui_dial) and the
  // buffers; needs the GL context current.
  explicit UiDrawer(RenderService& service);
  ~UiDrawer();
  UiDrawer(const UiDrawer&) = delete;
  UiDrawer& operator=(const UiDrawer&) = delete;

  // The batch to build this frame's quads in (its atlas holds the font's glyphs).
  UiBatch& batch() { return batch_; }
  const UiBatch& batch() const { return batch_; }
  // Sends the batch's quads and the atlas's changed rows to GL (in Prepare, once built).
  void Upload();
  // Draws the uploaded quads over the frame (in the overlay pass): one call a run of quads of
  // one kind, in the batch's order.
  void Draw(const FrameView& view);

 private:
  std::unique_ptr<Font> font_;
  UiBatch batch_;
  std::array<std::unique_ptr<ShaderProgram>, 4> programs_;  // by UiShape
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, atlasTexture_ = 0;
  std::size_t indexQuads_ = 0;  // quads the index buffer covers
  std::size_t quads_ = 0;       // this frame's
};

}  // namespace rt::render
