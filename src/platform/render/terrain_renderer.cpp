// The ground's chunked mesh, its levels of detail, culling and draw.
#include "platform/render/terrain_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/look/scene_look.h"
#include "platform/look/terrain_look.h"
#include "platform/render/lit_program.h"

namespace rt::render {
namespace {

// The grid lines a level keeps between a and b: every step-th, and b itself.
void LevelLines(int a, int b, int step, std::vector<int>* out) {
  out->clear();
  for (int i = a; i < b; i += step) out->push_back(i);
  out->push_back(b);
}

// The height of the level's triangle under grid point (x, z), from its four corners.
float LevelHeight(const GroundGrid& t, int xa, int xb, int za, int zb, int x, int z) {
  const float tx = static_cast<float>(x - xa) / static_cast<float>(xb - xa);
  const float tz = static_cast<float>(z - za) / static_cast<float>(zb - za);
  const float h00 = t.GridHeight(xa, za), h10 = t.GridHeight(xb, za), h01 = t.GridHeight(xa, zb),
              h11 = t.GridHeight(xb, zb);
  return GroundGrid::CellHeight(h00, h10, h01, h11, tx, tz);
}

}  // namespace

void BuildTerrainChunks(const GroundLook& ground, TerrainChunks* out) {
  *out = {};
  const GroundGrid& t = *ground.grid;
  const int n = t.res;
  if (n < 2) return;
  const int cells = n - 1;
  const float cx = t.cellX, cz = t.cellZ;
  out->chunksX = out->chunksZ = (cells + kTerrainChunkCells - 1) / kTerrainChunkCells;
  auto& vertices = out->vertices;
  vertices.reserve(static_cast<std::size_t>(n) * n);
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const Vector3 p = ground.GridPoint(x, z);
      // Central differences (one-sided at the edges, as GridHeight clamps).
      const float dx = (t.GridHeight(x + 1, z) - t.GridHeight(x - 1, z)) / (cx * (x > 0 && x < n - 1 ? 2 : 1));
      const float dz = (t.GridHeight(x, z + 1) - t.GridHeight(x, z - 1)) / (cz * (z > 0 && z < n - 1 ? 2 : 1));
      const Vector3 normal = Vector3{-dx, 1, -dz}.normalized();
      vertices.push_back({{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {1, 1, 1}});
    }
  }

  // Each chunk's levels and their errors first.
  std::vector<int> xs, zs;
  struct Span {
    int x0, z0, x1, z1;
  };
  std::vector<Span> spans;
  for (int cz0 = 0; cz0 < out->chunksZ; ++cz0)
    for (int cx0 = 0; cx0 < out->chunksX; ++cx0)
      spans.push_back({cx0 * kTerrainChunkCells, cz0 * kTerrainChunkCells,
                       std::min(cells, (cx0 + 1) * kTerrainChunkCells),
                       std::min(cells, (cz0 + 1) * kTerrainChunkCells)});
  out->chunks.resize(spans.size());
  for (std::size_t c = 0; c < spans.size(); ++c) {
    const Span& s = spans[c];
    for (int level = 1; level < kTerrainLods; ++level) {
      LevelLines(s.x0, s.x1, 1 << level, &xs);
      LevelLines(s.z0, s.z1, 1 << level, &zs);
      float error = 0;
      for (std::size_t b = 0; b + 1 < zs.size(); ++b)
        for (std::size_t a = 0; a + 1 < xs.size(); ++a)
          for (int z = zs[b]; z <= zs[b + 1]; ++z)
            for (int x = xs[a]; x <= xs[a + 1]; ++x)
              error = std::max(
                  error, std::fabs(t.GridHeight(x, z) - LevelHeight(t, xs[a], xs[a + 1], zs[b], zs[b + 1], x, z)));
      out->chunks[c].levels[level].error = error;
    }
  }

  // How deep each border line's skirt hangs. Two neighbours share a border line and, at any
  // level, the same points along it (every level keeps the points of the coarser ones), so
  // the crack between them is no wider than the coarser level's error along that line alone,
  // which is far less than the worst error inside a chunk. A deep skirt is costly: it is
  // rasterised (and rejected by depth) below every chunk's border.
  const float margin = 0.1f * std::min(cx, cz);
  auto lineDepth = [&](int xa, int za, int xb, int zb) {
    // The line from (xa, za) to (xb, zb) runs along x or along z.
    const bool alongX = za == zb;
    const int a = alongX ? xa : za, b = alongX ? xb : zb;
    float error = 0;
    for (int level = 1; level < kTerrainLods; ++level) {
      LevelLines(a, b, 1 << level, &xs);
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const int p = xs[i], q = xs[i + 1];
        const float hp = alongX ? t.GridHeight(p, za) : t.GridHeight(xa, p);
        const float hq = alongX ? t.GridHeight(q, za) : t.GridHeight(xa, q);
        for (int k = p + 1; k < q; ++k) {
          const float h = alongX ? t.GridHeight(k, za) : t.GridHeight(xa, k);
          error =
              std::max(error, std::fabs(h - (hp + (hq - hp) * static_cast<float>(k - p) / static_cast<float>(q - p))));
        }
      }
    }
    return error * 1.5f + margin;
  };
  struct Sides {
    float z0, z1, x0, x1;  // the skirt's depth under each border line
  };
  std::vector<Sides> sides(spans.size());
  for (std::size_t c = 0; c < spans.size(); ++c) {
    const Span& s = spans[c];
    sides[c] = {lineDepth(s.x0, s.z0, s.x1, s.z0), lineDepth(s.x0, s.z1, s.x1, s.z1), lineDepth(s.x0, s.z0, s.x0, s.z1),
                lineDepth(s.x1, s.z0, s.x1, s.z1)};
    out->skirtDepth = std::max({out->skirtDepth, sides[c].z0, sides[c].z1, sides[c].x0, sides[c].x1});
  }

  // A skirt vertex below a border point, at its line's depth.
  auto skirtVertex = [&](int x, int z, float depth) {
    Vertex v = vertices[static_cast<std::size_t>(z) * n + x];
    v.position[1] -= depth;
    vertices.push_back(v);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  };
  auto index = [n](int x, int z) { return static_cast<std::uint32_t>(z * n + x); };
  auto& indices = out->indices;
  for (std::size_t c = 0; c < spans.size(); ++c) {
    const Span& s = spans[c];
    TerrainChunk& chunk = out->chunks[c];
    float lo = 1e30f, hi = -1e30f;
    for (int z = s.z0; z <= s.z1; ++z)
      for (int x = s.x0; x <= s.x1; ++x) {
        lo = std::min(lo, vertices[index(x, z)].position[1]);
        hi = std::max(hi, vertices[index(x, z)].position[1]);
      }
    const Vector3 a = ground.GridPoint(s.x0, s.z0), b = ground.GridPoint(s.x1, s.z1);
    const Sides& d = sides[c];
    chunk.lo = {a.x, lo - std::max({d.z0, d.z1, d.x0, d.x1}), a.z};
    chunk.hi = {b.x, hi, b.z};
    chunk.size = std::max(b.x - a.x, b.z - a.z);
    chunk.cell = std::max(cx, cz);
  }
  // Level by level, chunk by chunk in rows: neighbouring chunks of one level lie side by side in
  // the index list, so the renderer joins them into one draw.
  for (int level = 0; level < kTerrainLods; ++level) {
    for (std::size_t c = 0; c < spans.size(); ++c) {
      const Span& s = spans[c];
      LevelLines(s.x0, s.x1, 1 << level, &xs);
      LevelLines(s.z0, s.z1, 1 << level, &zs);
      auto& l = out->chunks[c].levels[level];
      l.first = static_cast<std::uint32_t>(indices.size());
      for (std::size_t j = 0; j + 1 < zs.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
          const auto i00 = index(xs[i], zs[j]), i10 = index(xs[i + 1], zs[j]);
          const auto i01 = index(xs[i], zs[j + 1]), i11 = index(xs[i + 1], zs[j + 1]);
          indices.insert(indices.end(), {i00, i01, i10, i10, i01, i11});
        }
      // The skirt: a curtain down from each border edge of this level.
      auto curtain = [&](int x0, int z0, int x1, int z1, float depth) {
        const auto p = index(x0, z0), q = index(x1, z1);
        const auto pd = skirtVertex(x0, z0, depth), qd = skirtVertex(x1, z1, depth);
        indices.insert(indices.end(), {p, pd, q, q, pd, qd});
      };
      const Sides& d = sides[c];
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        curtain(xs[i], s.z0, xs[i + 1], s.z0, d.z0);
        curtain(xs[i], s.z1, xs[i + 1], s.z1, d.z1);
      }
      for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
        curtain(s.x0, zs[j], s.x0, zs[j + 1], d.x0);
        curtain(s.x1, zs[j], s.x1, zs[j + 1], d.x1);
      }
      l.count = static_cast<std::uint32_t>(indices.size()) - l.first;
    }
  }
}

TerrainFacetFrame TerrainFacetFrameOf(const TerrainChunks& chunks, float x0, float z0, float cx, float cz) {
  float lo = 0, hi = 0;
  if (!chunks.vertices.empty()) lo = hi = chunks.vertices.front().position[1];
  for (const Vertex& v : chunks.vertices) {
    lo = std::min(lo, v.position[1]);
    hi = std::max(hi, v.position[1]);
  }
  // 65535 steps over the mesh's height range: about 2 mm for a range of 110 m.
  return {{x0, lo, z0}, {cx, std::max(hi - lo, 1e-3f) / 65535.0f, cz}};
}

glm::vec3 TerrainFacetPosition(const TerrainFacetFrame& frame, const TerrainFacetVertex& v) {
  return frame.offset + glm::vec3(v.position[0], v.position[1], v.position[2]) * frame.scale;
}

glm::vec3 TerrainFacetNormal(const TerrainFacetVertex& v) {
  auto part = [&](int shift) {
    int bits = static_cast<int>((v.normal >> shift) & 0x3FFu);
    if (bits >= 512) bits -= 1024;
    return std::max(static_cast<float>(bits) / 511.0f, -1.0f);
  };
  return {part(0), part(10), part(20)};
}

namespace {

std::uint16_t Steps(float value, float scale) {
  return static_cast<std::uint16_t>(std::clamp(std::lround(value / scale), 0L, 65535L));
}

std::uint32_t PackNormal(glm::vec3 n) {
  auto part = [](float f, int shift) {
    const long bits = std::lround(std::clamp(f, -1.0f, 1.0f) * 511.0f);
    return (static_cast<std::uint32_t>(bits) & 0x3FFu) << shift;
  };
  return part(n.x, 0) | part(n.y, 10) | part(n.z, 20);
}

}  // namespace

void BuildTerrainFacets(const TerrainChunks& chunks, const TerrainFacetFrame& frame, float x0, float z0, float cx,
                        float cz, std::size_t first, std::size_t count, std::vector<TerrainFacetVertex>* out) {
  out->clear();
  const std::size_t end = std::min(chunks.indices.size() / 3, first + count);
  if (first >= end) return;
  out->reserve((end - first) * 3);
  const auto& v = chunks.vertices;
  for (std::size_t i = first * 3; i < end * 3; i += 3) {
    const Vertex* corner[3] = {&v[chunks.indices[i]], &v[chunks.indices[i + 1]], &v[chunks.indices[i + 2]]};
    const glm::vec3 a(corner[0]->position[0], corner[0]->position[1], corner[0]->position[2]);
    const glm::vec3 b(corner[1]->position[0], corner[1]->position[1], corner[1]->position[2]);
    const glm::vec3 c(corner[2]->position[0], corner[2]->position[1], corner[2]->position[2]);
    glm::vec3 face = glm::cross(b - a, c - a);
    const float length = glm::length(face);
    face = length > 0 ? face / length : glm::vec3(0, 1, 0);
    if (face.y < 0) face = -face;
    // A face standing almost upright is a skirt (seen only through a crack or along its top
    // edge): lit as the smooth ground above it.
    const bool skirt = face.y < 0.2f;
    // The shade: a hash of the cell under the facet's middle and of which of the cell's two
    // triangles that is (split along the diagonal, as the mesh is), so level ground shows its facets.
    const glm::vec3 middle = (a + b + c) / 3.0f;
    const float gx = (middle.x - x0) / cx, gz = (middle.z - z0) / cz;
    const float fx = std::floor(gx), fz = std::floor(gz);
    const float upper = (gx - fx) + (gz - fz) >= 1 ? 1.0f : 0.0f;
    auto fract = [](float f) { return f - std::floor(f); };
    float qx = fract((fx + upper * 0.37f) * 0.1031f), qy = fract((fz + upper * 0.71f) * 0.1030f);
    const float d = qx * (qy + 33.33f) + qy * (qx + 33.33f);
    qx += d;
    qy += d;
    const std::uint16_t shade = Steps(fract((qx + qy) * qy), 1.0f / 65535.0f);
    const std::uint32_t faceNormal = PackNormal(face);
    for (const Vertex* k : corner) {
      TerrainFacetVertex f{};
      f.position[0] = Steps(k->position[0] - frame.offset.x, frame.scale.x);
      f.position[1] = Steps(k->position[1] - frame.offset.y, frame.scale.y);
      f.position[2] = Steps(k->position[2] - frame.offset.z, frame.scale.z);
      f.normal = skirt ? PackNormal({k->normal[0], k->normal[1], k->normal[2]}) : faceNormal;
      f.facet[0] = Steps(std::clamp(k->normal[1], 0.0f, 1.0f), 1.0f / 65535.0f);
      f.facet[1] = shade;
      out->push_back(f);
    }
  }
}

int ChooseTerrainLevel(const TerrainChunk& chunk, float distance, float screenHeight, float fieldOfViewDeg) {
  const float pixelsPerMetre =
      screenHeight / (2.0f * std::tan(0.5f * fieldOfViewDeg * mathf::kDeg2Rad) * std::max(distance, 0.01f));
  int level = 0;
  for (int l = 1; l < kTerrainLods; ++l) {
    if (distance < kTerrainCoarseFromCells * chunk.cell * static_cast<float>(1 << (l - 1))) break;
    if (chunk.levels[l].error * pixelsPerMetre > kTerrainPixelError) break;
    level = l;
  }
  return level;
}

std::size_t ChooseTerrainDraws(const std::vector<TerrainChunk>& chunks, const FrameView& view,
                               std::vector<TerrainDraw>* draws) {
  draws->clear();
  std::size_t triangles = 0;
  for (const TerrainChunk& c : chunks) {
    const float d = BoxDistance(view.eye, c.lo, c.hi);
    if (d > view.visibleDistance || !view.frustum.BoxVisible(c.lo, c.hi)) continue;
    const auto& l = c.levels[ChooseTerrainLevel(c, d, static_cast<float>(view.height), view.fieldOfView)];
    if (!draws->empty() && draws->back().first + draws->back().count == l.first) draws->back().count += l.count;
    else draws->push_back({l.first, l.count});
    triangles += l.count / 3;
  }
  return triangles;
}

TerrainRenderer::TerrainRenderer(RenderService& service) {
  std::string error;
  program_ = ShaderProgram::Load(service.files(), service.shaderDir(), "terrain", &error);
  if (!program_) service.ReportError(error);
}

TerrainRenderer::~TerrainRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void TerrainRenderer::Prepare(Engine& engine, const FrameView& view) {
  const GroundLook ground = GroundLook::Of(&engine);
  show_ = static_cast<bool>(ground);
  draws_.clear();
  triangles_ = 0;
  if (!show_) return;
  const GroundGrid* t = ground.grid;
  const Vector3 origin = ground.origin;
  if (t != grid_ || t->version != version_ || !(origin == origin_)) {
    TerrainChunks built;
    BuildTerrainChunks(ground, &built);
    frame_ = TerrainFacetFrameOf(built, origin.x, origin.z, t->cellX, t->cellZ);
    if (!vao_) {
      glGenVertexArrays(1, &vao_);
      glGenBuffers(1, &vbo_);
      glBindVertexArray(vao_);
      glBindBuffer(GL_ARRAY_BUFFER, vbo_);
      const auto stride = static_cast<GLsizei>(sizeof(TerrainFacetVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_UNSIGNED_SHORT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(TerrainFacetVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(TerrainFacetVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_UNSIGNED_SHORT, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(TerrainFacetVertex, facet)));
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Sized once, then filled a block of facets at a time: the whole list is held only by GL.
    const std::size_t triangles = built.indices.size() / 3;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles * 3 * sizeof(TerrainFacetVertex)), nullptr,
                 GL_STATIC_DRAW);
    std::vector<TerrainFacetVertex> block;
    constexpr std::size_t kBlock = 16384;
    for (std::size_t first = 0; first < triangles; first += kBlock) {
      BuildTerrainFacets(built, frame_, origin.x, origin.z, t->cellX, t->cellZ, first, kBlock, &block);
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first * 3 * sizeof(TerrainFacetVertex)),
                      static_cast<GLsizeiptr>(block.size() * sizeof(TerrainFacetVertex)), block.data());
    }
    glBindVertexArray(0);
    chunks_ = std::move(built.chunks);
    grid_ = t;
    version_ = t->version;
    origin_ = origin;
    height_ = std::max(0.01f, ground.size.y);
    originY_ = origin.y;
  }
  triangles_ = ChooseTerrainDraws(chunks_, view, &draws_);
  const TerrainLook defaults;
  const TerrainLook& look = TerrainLook::Active(&engine) ? *TerrainLook::Active(&engine) : defaults;
  rockColor_ = {look.rockColor.r, look.rockColor.g, look.rockColor.b};
  snowColor_ = {look.snowColor.r, look.snowColor.g, look.snowColor.b};
  rockSlope_ = std::clamp(look.rockSlope, 0.0f, 90.0f);
  snowLine_ = look.snowLine;
  snowCover_ = mathf::Clamp01(look.snowCover);
}

void TerrainRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass != Pass::Opaque || !show_ || !program_ || draws_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // the skirts are seen from either side
  program_->Use();
  SetLitUniforms(*program_, view);
  program_->Set("positionOffset", frame_.offset.x, frame_.offset.y, frame_.offset.z);
  program_->Set("positionScale", frame_.scale.x, frame_.scale.y, frame_.scale.z);
  program_->Set("grassColor", view.groundColor.r, view.groundColor.g, view.groundColor.b);
  program_->Set("rockColor", rockColor_.r, rockColor_.g, rockColor_.b);
  program_->Set("snowColor", snowColor_.r, snowColor_.g, snowColor_.b);
  // Rock from a few degrees below the set slope to a few above; snow over the top of the
  // terrain's height range above the snow line.
  const float below = std::max(0.0f, rockSlope_ - 5) * mathf::kDeg2Rad,
              above = std::min(90.0f, rockSlope_ + 5) * mathf::kDeg2Rad;
  glUniform2f(program_->Uniform("rockBand"), std::cos(below), std::cos(above));
  const float snowY = originY_ + snowLine_ * height_;
  glUniform2f(program_->Uniform("snowBand"), snowY, snowY + 0.06f * height_);
  program_->Set("snowCover", snowCover_);
  glBindVertexArray(vao_);
  for (const TerrainDraw& d : draws_)
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(d.first), static_cast<GLsizei>(d.count));
  glBindVertexArray(0);
}

DINO_RENDERER(TerrainRenderer, 200)

}  // namespace rt::render
