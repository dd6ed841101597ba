// Drawing a UiBatch: the UI shader, the quads' buffers and the glyph atlas's texture.
#include "platform/render/ui_drawer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace rt::render {

// Turns the batch's corners into GL draws, one program for each shape kind. The font is loaded
// before the batch because the batch is made from it; a font or program that fails to load is
// reported and the rest still works. Each frame the batch is built first, then Upload copies its
// corners and the changed atlas rows and keeps the quad count, then Draw walks those quads in
// order. Draw reads the kinds from the batch again, so the batch must not be rebuilt between the
// two.
UiDrawer::UiDrawer(RenderService& service)
    : font_([&] {
        std::string error;
        auto font = Font::LoadUiFont(service.files(), service.engine().assetsDir(), &error);
        if (!font) service.ReportError(error);
        return font;
      }()),
      batch_(font_.get()) {
  const char* const fragments[] = {"ui_box", "ui_glyph", "ui_disc", "ui_dial"};  // UiShape's order
  for (std::size_t kind = 0; kind < programs_.size(); ++kind) {
    std::string error;
    programs_[kind] = ShaderProgram::Load(service.files(), service.shaderDir(), "ui", fragments[kind], &error);
    if (!programs_[kind]) service.ReportError(error);
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // The vertex array remembers this index buffer binding, so Upload only has to bind the array to
  // refill the buffer.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
  auto at = [](std::size_t offset) { return reinterpret_cast<void*>(offset); };
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, localX)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
  glEnableVertexAttribArray(4);
  // Normalised: a colour byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
  glBindVertexArray(0);
  if (GlyphAtlas* atlas = batch_.atlas()) {
    glGenTextures(1, &atlasTexture_);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Rows are one byte a pixel with no padding; the default alignment of 4 would skew an atlas
    // whose side is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas->side(), atlas->side(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas->pixels().data());
    atlas->MarkUploaded();
    // Glyphs drawn at their own size on whole pixels sample texel centres, so linear
    // filtering keeps them exact and smooths only those drawn larger than rasterised.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

UiDrawer::~UiDrawer() {
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
  glDeleteBuffers(1, &ibo_);
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Must run after the batch is built and before Draw. With no quads it returns early, and changed
// atlas rows wait for a later upload.
void UiDrawer::Upload() {
  quads_ = batch_.quadCount();
  if (!quads_) return;

  if (quads_ > indexQuads_) {
    // Room to spare, so the buffer is seldom rebuilt: 100 quads make room for 256, and 300 make
    // room for 600.
    indexQuads_ = std::max<std::size_t>(quads_ * 2, 256);
    std::vector<std::uint32_t> indices;
    indices.reserve(indexQuads_ * 6);
    for (std::uint32_t q = 0; q < indexQuads_; ++q) {
      const std::uint32_t b = q * 4;
      // Two triangles share the edge from the second to the third corner: quad 2 uses 8, 9, 10 and
      // 10, 9, 11. The batch's corners must therefore come in zigzag order, not around the edge.
      indices.insert(indices.end(), {b, b + 1, b + 2, b + 2, b + 1, b + 3});
    }
    glBindVertexArray(vao_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
  }
  const auto& vertices = batch_.vertices();
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  GlyphAtlas* atlas = batch_.atlas();
  if (atlas && atlas->dirtyEnd() > atlas->dirtyBegin()) {
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int rows = atlas->dirtyEnd() - atlas->dirtyBegin();
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas->dirtyBegin(), atlas->side(), rows, GL_RED, GL_UNSIGNED_BYTE,
                    &atlas->pixels()[static_cast<std::size_t>(atlas->dirtyBegin()) * atlas->side()]);
    glBindTexture(GL_TEXTURE_2D, 0);
    atlas->MarkUploaded();
  }
}

// Depth is neither tested nor written, so the batch's order alone decides what lies on top.
// Blending and depth writes are put back at the end; the depth test and culling stay off for the
// next renderer to set.
void UiDrawer::Draw(const FrameView& view) {
  // Quads under one that hides the whole screen are not drawn.
  const std::size_t first = std::min(batch_.firstVisibleQuad(), quads_);
  if (first == quads_) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so an opaque target stays opaque: half alpha over 1 gives 0.5 + 0.5
  // = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glBindVertexArray(vao_);
  // Each run of quads of one kind in its own program (a software renderer works out every
  // branch of a shader at every pixel, so one shader for all kinds costs each pixel all four).
  const std::vector<UiVertex>& vertices = batch_.vertices();
  // The kind travels as a float in the first corner; adding a half rounds it, and the clamp keeps
  // a large value inside programs_.
  const auto kindOf = [&vertices](std::size_t quad) {
    return std::clamp(static_cast<std::size_t>(vertices[quad * 4].shape[3] + 0.5f), std::size_t{0}, std::size_t{3});
  };
  std::array<bool, 4> set{};
  for (std::size_t start = first; start < quads_;) {
    // Kinds 0, 0, 1, 0 make three draws: joining the box runs would put the last box under the
    // glyph.
    const std::size_t kind = kindOf(start);
    std::size_t end = start + 1;
    while (end < quads_ && kindOf(end) == kind) ++end;
    if (ShaderProgram* program = programs_[kind].get()) {
      program->Use();
      if (!set[kind]) {
        glUniform2f(program->Uniform("screenSize"), static_cast<float>(view.screenWidth),
                    static_cast<float>(view.screenHeight));
        glUniform1i(program->Uniform("atlas"), 0);
        set[kind] = true;
      }
      // The offset is in bytes: quads 3 and 4 are 12 indices from byte 72.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(start * 6 * sizeof(std::uint32_t)));
    }
    start = end;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace rt::render
