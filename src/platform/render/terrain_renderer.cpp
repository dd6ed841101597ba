// The ground's mesh and its draw.
#include "platform/render/terrain_renderer.h"

#include <string>

#include "platform/render/lit_program.h"
#include "platform/terrain/terrain.h"

namespace rt::render {

void BuildTerrainMesh(const Terrain& t, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices) {
  vertices->clear();
  indices->clear();
  const int n = t.gridResolution();
  if (n < 2) return;
  const float cx = t.cellSizeX(), cz = t.cellSizeZ();
  vertices->reserve(static_cast<std::size_t>(n) * n);
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const Vector3 p = t.GridPoint(x, z);
      // Central differences (one-sided at the edges, as GridHeight clamps).
      const float dx = (t.GridHeight(x + 1, z) - t.GridHeight(x - 1, z)) / (cx * (x > 0 && x < n - 1 ? 2 : 1));
      const float dz = (t.GridHeight(x, z + 1) - t.GridHeight(x, z - 1)) / (cz * (z > 0 && z < n - 1 ? 2 : 1));
      const Vector3 normal = Vector3{-dx, 1, -dz}.normalized();
      vertices->push_back({{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {1, 1, 1}});
    }
  }
  indices->reserve(static_cast<std::size_t>(n - 1) * (n - 1) * 6);
  for (int z = 0; z + 1 < n; ++z) {
    for (int x = 0; x + 1 < n; ++x) {
      const auto i00 = static_cast<std::uint32_t>(z * n + x), i10 = i00 + 1;
      const auto i01 = i00 + static_cast<std::uint32_t>(n), i11 = i01 + 1;
      indices->insert(indices->end(), {i00, i01, i10, i10, i01, i11});
    }
  }
}

TerrainRenderer::TerrainRenderer(RenderService& service) {
  std::string error;
  program_ = ShaderProgram::Load(service.shaderDir(), "terrain", &error);
  if (!program_) service.ReportError(error);
}

void TerrainRenderer::Prepare(Engine& engine, const FrameView& /*view*/) {
  const Terrain* t = Terrain::activeTerrain();
  show_ = t && &t->gameObject().engine() == &engine;
  if (!show_) return;
  const Vector3 origin = t->transform().position();
  if (t == terrain_ && t->version() == version_ && origin == origin_) return;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  BuildTerrainMesh(*t, &vertices, &indices);
  mesh_.Upload(vertices, indices);
  terrain_ = t;
  version_ = t->version();
  origin_ = origin;
}

void TerrainRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass != Pass::Opaque || !show_ || !program_) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);
  program_->Use();
  SetLitUniforms(*program_, view);
  program_->Set("baseColor", view.groundColor.r, view.groundColor.g, view.groundColor.b);
  mesh_.Draw();
}

DINO_RENDERER(TerrainRenderer, 200)

}  // namespace rt::render
