// The ground: one mesh of the scene's active terrain grid, rebuilt when the grid is regrown
// or the terrain moves, drawn lit and fogged in the opaque pass.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt {
class Terrain;
}

namespace rt::render {

// The mesh of a terrain's grid in world space: one vertex per grid point (normals from the
// neighbouring heights, colour white), two triangles per cell split as the collider splits
// them (along the diagonal from (x+1, z) to (x, z+1)).
void BuildTerrainMesh(const Terrain& terrain, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices);

class TerrainRenderer : public Renderer {
 public:
  explicit TerrainRenderer(RenderService& service);
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;

 private:
  std::unique_ptr<ShaderProgram> program_;
  Mesh mesh_;
  const Terrain* terrain_ = nullptr;  // the terrain the mesh was built from
  std::uint64_t version_ = 0;
  Vector3 origin_;
  bool show_ = false;
};

}  // namespace rt::render
