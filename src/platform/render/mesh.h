// A mesh in GL buffers: interleaved vertices (position, normal, colour) and 32-bit indices,
// drawn as triangles. The vertex layout is the one every lit shader reads (locations 0, 1, 2).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/gl.h"

namespace rt::render {

struct Vertex {
  float position[3];
  float normal[3];
  float color[3];
};

// Attributes 0, 1, 2 of the bound vertex array read a Vertex's position, normal and colour
// from the bound array buffer (the layout every lit shader of the world takes).
void BindVertexAttributes();

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // Replaces the mesh's contents (creating its buffers on first use).
  void Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
  void Draw() const;
  bool empty() const { return indexCount_ == 0; }
  std::size_t indexCount() const { return indexCount_; }

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  std::size_t indexCount_ = 0;
};

}  // namespace rt::render
