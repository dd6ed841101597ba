// Scenery: every Scenery component's items (placed by its recipe on the active terrain, or
// given) in cells of the ground; each frame the cells in view and within reach are gathered,
// and each kind is drawn instanced, one draw call per kind and level of detail. Grass,
// bushes and rocks show only out to the quality preset's detail distance (and a few times it).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/look/scenery.h"
#include "platform/render/mesh.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

inline constexpr int kSceneryLods = 2;

// The low-poly mesh of a kind at a level of detail (0 near, 1 far), flat-shaded, in the
// kind's own units (foot at the origin, up +y), as unindexed triangles.
std::vector<Vertex> SceneryMesh(SceneryKind kind, int level);

class SceneryRenderer : public Renderer {
 public:
  explicit SceneryRenderer(RenderService& service);
  ~SceneryRenderer() override;
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;
  // The items drawn in the last frame, of every kind and level (for tests and benchmarks).
  std::size_t itemsDrawn() const;
  std::size_t itemsPlaced() const { return instances_.size(); }

  struct Instance {
    float x, y, z, scale;
    float yaw, shade;
  };

 private:
  void Rebuild(Engine& engine);
  struct Cell {
    glm::vec3 lo{1e30f}, hi{-1e30f};
    std::uint32_t begin[kSceneryKindCount] = {}, end[kSceneryKindCount] = {};
  };
  struct Batch {
    GLuint vao = 0, meshVbo = 0, instanceVbo = 0;
    GLsizei vertexCount = 0;
    std::vector<Instance> visible;  // this frame's
  };
  std::unique_ptr<ShaderProgram> program_;
  Batch batches_[kSceneryKindCount][kSceneryLods];
  std::vector<Instance> instances_;  // by cell, then kind
  std::vector<Cell> cells_;
  // What the instances were built from: each component's revision, the terrain's grid.
  std::vector<std::uint64_t> revisions_;
  std::uint64_t terrainVersion_ = 0;
  Vector3 terrainOrigin_;
};

}  // namespace rt::render
