// Drawing many low-poly solids at once: one instanced draw call per shape, each instance with
// its own world matrix and colour. Model parts, the rifle and the strike puffs use it.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/look/model_look.h"
#include "platform/render/gl.h"
#include "platform/render/mesh.h"
#include "platform/render/part_meshes.h"

namespace rt::render {

struct PartInstance {
  glm::mat4 world;  // from the unit solid to the world (or to the view, for the rifle)
  glm::vec4 color;  // rgb, and a the shader's own use (blob shadows: their darkness)
};

// A mesh drawn as many instances: vertex attributes 0-2 as Mesh has them, the instance's world
// matrix in 3-6 and its colour in 7.
class InstancedMesh {
 public:
  InstancedMesh() = default;
  ~InstancedMesh();
  InstancedMesh(const InstancedMesh&) = delete;
  InstancedMesh& operator=(const InstancedMesh&) = delete;

  void Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices);
  // One draw call of every instance (the buffer grows as needed, never shrinks).
  void Draw(const std::vector<PartInstance>& instances);

 private:
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, instances_ = 0;
  GLsizei indexCount_ = 0;
  std::size_t capacity_ = 0;
};

// The solids of one frame, gathered per shape and drawn shape by shape.
class PartBatch {
 public:
  PartBatch();  // builds the unit mesh of every shape; needs the GL context
  void Clear();
  // `far`: drawn with the shape's far mesh (BuildPartMesh).
  void Add(PartShape shape, const glm::mat4& world, const glm::vec4& color, bool far = false) {
    Add(shape, world, color, far ? MeshDetail::Far : MeshDetail::Near);
  }
  void Add(PartShape shape, const glm::mat4& world, const glm::vec4& color, MeshDetail detail);
  // Draws every shape that has instances with the program in use.
  void Draw();
  std::size_t size() const;

 private:
  static constexpr int kShapes = kPartShapeCount - 1;  // all but None
  // Near meshes first, then far ones, then tiny ones.
  std::array<InstancedMesh, kMeshDetails * kShapes> meshes_;
  std::array<std::vector<PartInstance>, kMeshDetails * kShapes> items_;
};

}  // namespace rt::render
