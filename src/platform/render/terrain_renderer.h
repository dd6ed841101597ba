// The ground: the scene's active terrain grid cut into square chunks, each with coarser
// levels of detail for distance (every level's border hangs a skirt, so neighbours of
// different levels show no cracks), culled against the view and the fog's end, drawn lit,
// shaded by slope and height (grass, rock, snow) and fogged in the opaque pass.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/look/ground_look.h"
#include "platform/render/mesh.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

// Cells per chunk side. Small chunks cull close to the frustum's sides: on llvmpipe a frame's
// ground costs about its triangle count (set-up and binning), hardly its pixels.
inline constexpr int kTerrainChunkCells = 16;
inline constexpr int kTerrainLods = 4;  // every grid point, then every 2nd, 4th, 8th
// Level 1 only from this many grid cells away, level 2 from twice, level 3 from four times as far.
inline constexpr float kTerrainCoarseFromCells = 24;
// The height error, in pixels, that a coarser level may show.
inline constexpr float kTerrainPixelError = 2;

struct TerrainChunk {
  glm::vec3 lo{0.0f}, hi{0.0f};  // world bounds, skirts included
  float size = 0;                // the chunk's longer side, metres
  float cell = 0;                // the grid's longer cell side, metres
  struct Level {
    std::uint32_t first = 0, count = 0;  // its range in the index list
    float error = 0;                     // the most any grid point lies off its triangles, metres
  } levels[kTerrainLods];
};

// The mesh of a terrain's grid in world space, cut into chunks: one vertex per grid point
// (normals from the neighbouring heights) plus the skirts' lower corners; per chunk and level,
// triangles split as the collider splits each cell (along the diagonal from (x+1, z) to
// (x, z+1)), then the level's skirt. Each border line's skirt hangs deeper than any level's
// error along that line, so no crack between neighbours of different levels lets the sky through.
struct TerrainChunks {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<TerrainChunk> chunks;
  int chunksX = 0, chunksZ = 0;
  float skirtDepth = 0;  // the deepest skirt
};
void BuildTerrainChunks(const GroundLook& ground, TerrainChunks* out);

// One corner of a ground facet, packed into 16 bytes (the ground's buffer holds three of them
// for each of its few hundred thousand triangles): the grid point's column and row and its
// height in steps over the mesh's lowest point, the facet's face normal, and in `facet` the
// corner's smooth upward normal component and the facet's shade 0..1, each as 0..65535.
struct TerrainFacetVertex {
  std::uint16_t position[4];  // column, height steps, row; the fourth is unused
  std::uint32_t normal;       // x, y, z in 10 signed bits each, as GL_INT_2_10_10_10_REV reads them
  std::uint16_t facet[2];
};
static_assert(sizeof(TerrainFacetVertex) == 16);

// How a facet vertex's position maps to the world: world = offset + position * scale.
struct TerrainFacetFrame {
  glm::vec3 offset{0.0f}, scale{1.0f};
};
// The frame for the chunks of a grid whose corner is at (x0, z0) with cells cx by cz.
TerrainFacetFrame TerrainFacetFrameOf(const TerrainChunks& chunks, float x0, float z0, float cx, float cz);
glm::vec3 TerrainFacetPosition(const TerrainFacetFrame& frame, const TerrainFacetVertex& v);
glm::vec3 TerrainFacetNormal(const TerrainFacetVertex& v);

// The chunks' triangles from `first` on, `count` of them, as facets, three vertices each in
// index-list order (so a draw's range of the index list is the same range of these vertices):
// position, the facet's upward face normal (a skirt's corners keep their smooth normals, so it
// shows no seam under the ground above), the corner's smooth upward normal component and the
// facet's shade, a hash of the grid cell (x0, z0 the grid's corner, cx, cz its cell) and
// half-cell under its middle. Built a block at a time, so the whole list is never held twice.
void BuildTerrainFacets(const TerrainChunks& chunks, const TerrainFacetFrame& frame, float x0, float z0, float cx,
                        float cz, std::size_t first, std::size_t count, std::vector<TerrainFacetVertex>* out);

// The level a chunk at `distance` metres draws at: the coarsest whose error stays under
// kTerrainPixelError pixels on a screen `screenHeight` pixels high at that field of view, and no
// coarser than its distance allows (so near ground keeps its shape in the flat-shaded facets).
int ChooseTerrainLevel(const TerrainChunk& chunk, float distance, float screenHeight, float fieldOfViewDeg);

// A run of the index list to draw (neighbouring chunks of one level joined).
struct TerrainDraw {
  std::uint32_t first = 0, count = 0;
};
// The frame's draws: every chunk in the view's frustum and within its visible distance, at its
// level. Returns the triangles.
std::size_t ChooseTerrainDraws(const std::vector<TerrainChunk>& chunks, const FrameView& view,
                               std::vector<TerrainDraw>* draws);

class TerrainRenderer : public Renderer {
 public:
  explicit TerrainRenderer(RenderService& service);
  ~TerrainRenderer() override;
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;
  // The last frame's draw calls and triangles (for benchmarks and tests).
  int drawCalls() const { return static_cast<int>(draws_.size()); }
  std::size_t trianglesDrawn() const { return triangles_; }

 private:
  std::unique_ptr<ShaderProgram> program_;
  GLuint vao_ = 0, vbo_ = 0;
  TerrainFacetFrame frame_;
  std::vector<TerrainChunk> chunks_;
  std::vector<TerrainDraw> draws_;
  std::size_t triangles_ = 0;
  const GroundGrid* grid_ = nullptr;  // the grid the mesh was built from
  std::uint64_t version_ = 0;
  Vector3 origin_;
  float height_ = 1;  // the terrain's size.y, for the snow line
  float originY_ = 0;
  // The ground's look of this frame (TerrainLook, or its defaults).
  glm::vec3 rockColor_{0.0f}, snowColor_{0.0f};
  float rockSlope_ = 34, snowLine_ = 0.82f, snowCover_ = 0;
  bool show_ = false;
};

}  // namespace rt::render
