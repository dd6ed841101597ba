// Instanced solids: buffers, instance upload and the draw calls.
#include "platform/render/part_batch.h"

#include <cstddef>

#include "platform/render/part_meshes.h"

namespace rt::render {

// Holds unit meshes in GL buffers and draws many copies of each with one instanced call, the
// copies' matrices and colours coming from a second vertex buffer. PartBatch keeps one mesh and
// one instance list per slot, where a slot is the shape plus the detail times kShapes; a frame
// goes Clear, then Add for each solid, then Draw. The GL context must be current for building,
// drawing and destroying alike.
InstancedMesh::~InstancedMesh() {
  if (instances_) glDeleteBuffers(1, &instances_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void InstancedMesh::Upload(const std::vector<Vertex>& vertices, const std::vector<std::uint32_t>& indices) {
  // The first upload also records the attribute layout in the vertex array; later ones just
  // replace the data.
  if (!vao_) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    BindVertexAttributes();
    // An attribute pointer captures the buffer bound at the time, so the instance buffer must be
    // bound before these calls.
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const auto istride = static_cast<GLsizei>(sizeof(PartInstance));
    // A matrix takes four attributes, one per column: column 2 goes to attribute 5, 32 bytes into
    // `world`.
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(3 + c);
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, istride,
                            reinterpret_cast<void*>(offsetof(PartInstance, world) + c * sizeof(glm::vec4)));
      glVertexAttribDivisor(3 + c, 1);
    }
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(PartInstance, color)));
    glVertexAttribDivisor(7, 1);
    // Without this the vertices below would be uploaded into the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  } else {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  }
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
               GL_STATIC_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  indexCount_ = static_cast<GLsizei>(indices.size());
}

void InstancedMesh::Draw(const std::vector<PartInstance>& instances) {
  if (!indexCount_ || instances.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, instances_);
  const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(PartInstance));
  if (instances.size() > capacity_) {
    // Half as much again, so a slowly growing count does not reallocate every frame: 100 instances
    // make room for 150.
    capacity_ = instances.size() + instances.size() / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(PartInstance)), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  glBindVertexArray(vao_);
  glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

PartBatch::PartBatch() {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  for (int s = 0; s < kMeshDetails * kShapes; ++s) {
    // The slot is taken apart as Add puts it together: the remainder is the shape, the quotient
    // the detail.
    BuildPartMesh(static_cast<PartShape>(s % kShapes), &vertices, &indices, static_cast<MeshDetail>(s / kShapes));
    meshes_[static_cast<std::size_t>(s)].Upload(vertices, indices);
  }
}

void PartBatch::Clear() {
  for (auto& list : items_) list.clear();
}

void PartBatch::Add(PartShape shape, const glm::mat4& world, const glm::vec4& color, MeshDetail detail) {
  const int s = static_cast<int>(shape);
  if (s < 0 || s >= kShapes) return;
  items_[static_cast<std::size_t>(s + static_cast<int>(detail) * kShapes)].push_back({world, color});
}

void PartBatch::Draw() {
  for (int s = 0; s < kMeshDetails * kShapes; ++s)
    meshes_[static_cast<std::size_t>(s)].Draw(items_[static_cast<std::size_t>(s)]);
}

std::size_t PartBatch::size() const {
  std::size_t n = 0;
  for (const auto& list : items_) n += list.size();
  return n;
}

}  // namespace rt::render
