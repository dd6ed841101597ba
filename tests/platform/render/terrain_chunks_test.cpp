// The ground's chunks: every level covers the whole terrain, skirts close the cracks between
// neighbours of different levels, the level follows the distance, the facets carry their faces and shades, and the
// frustum keeps what is in view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/render/frustum.h"
#include "platform/render/terrain_renderer.h"
#include "platform/terrain/terrain.h"

namespace {

using rt::render::kTerrainLods;

class TerrainChunks : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::GameHost::InstallServices(engine);
  }
  rt::Terrain* Make(int resolution, const std::function<void(rt::Terrain&)>& fields) {
    rt::Object* o = engine.CreateObject("Ground" + std::to_string(++made));
    o->transform().SetPosition({-50, 0, -30});
    o->SetActive(false);
    auto* t = o->AddComponent<rt::Terrain>();
    t->resolution = resolution;
    t->size = {100, 40, 60};
    fields(*t);
    o->SetActive(true);
    return t;
  }
  rt::Engine engine;
  int made = 0;
};

// The level's surface (skirts aside: they stand upright) seen from above, in square metres.
double LevelArea(const rt::render::TerrainChunks& m, const rt::render::TerrainChunk::Level& l) {
  double area = 0;
  for (std::uint32_t i = l.first; i < l.first + l.count; i += 3) {
    const auto& a = m.vertices[m.indices[i]].position;
    const auto& b = m.vertices[m.indices[i + 1]].position;
    const auto& c = m.vertices[m.indices[i + 2]].position;
    area += std::fabs((b[0] - a[0]) * (c[2] - a[2]) - (c[0] - a[0]) * (b[2] - a[2])) / 2;
  }
  return area;
}

// The skirt quads of one chunk's level, by the border line they hang from: each the line's
// coordinate along it and, at both ends, the ground's edge above and the skirt's foot.
struct SkirtEnd {
  float along, top, foot;
};
using SkirtLines = std::map<std::pair<int, float>, std::vector<std::pair<SkirtEnd, SkirtEnd>>>;
SkirtLines SkirtsOf(const rt::render::TerrainChunks& m, const rt::render::TerrainChunk::Level& l,
                    std::size_t gridVertices) {
  SkirtLines lines;
  for (std::uint32_t i = l.first; i + 5 < l.first + l.count; i += 6) {
    if (m.indices[i + 1] < gridVertices) continue;  // a cell's two triangles, not a skirt
    // A curtain: p, p's foot, q, then q, p's foot, q's foot.
    const auto& p = m.vertices[m.indices[i]].position;
    const auto& pd = m.vertices[m.indices[i + 1]].position;
    const auto& q = m.vertices[m.indices[i + 2]].position;
    const auto& qd = m.vertices[m.indices[i + 5]].position;
    const bool alongX = p[2] == q[2];
    const int axis = alongX ? 0 : 2;
    lines[{axis, alongX ? p[2] : p[0]}].push_back({{p[axis], p[1], pd[1]}, {q[axis], q[1], qd[1]}});
  }
  return lines;
}

// The ground's edge and the skirt's foot at `along` on a line, if a segment spans it.
bool SkirtAt(const std::vector<std::pair<SkirtEnd, SkirtEnd>>& segments, float along, float* top, float* foot) {
  for (const auto& [a, b] : segments) {
    const float lo = std::min(a.along, b.along), hi = std::max(a.along, b.along);
    if (along < lo - 1e-4f || along > hi + 1e-4f) continue;
    const float k = hi > lo ? (along - a.along) / (b.along - a.along) : 0;
    *top = a.top + (b.top - a.top) * k;
    *foot = a.foot + (b.foot - a.foot) * k;
    return true;
  }
  return false;
}

TEST_F(TerrainChunks, SkirtsCloseTheCrackBetweenNeighboursOfEveryTwoLevels) {
  rt::Terrain* t = Make(70, [](rt::Terrain& t) {
    t.seed = 4;
    t.baseHeight = 15;
    t.octaves = {{0.05f, 8}, {0.2f, 1}};
  });
  rt::render::TerrainChunks m;
  rt::render::BuildTerrainChunks(*t, &m);
  const std::size_t grid = 70u * 70u;
  const float cell = t->cellSizeX();
  int checked = 0;
  for (std::size_t a = 0; a < m.chunks.size(); ++a)
    for (std::size_t b = 0; b < m.chunks.size(); ++b) {
      if (a == b) continue;
      for (int la = 0; la < kTerrainLods; ++la)
        for (int lb = 0; lb < kTerrainLods; ++lb) {
          const SkirtLines sa = SkirtsOf(m, m.chunks[a].levels[la], grid);
          const SkirtLines sb = SkirtsOf(m, m.chunks[b].levels[lb], grid);
          for (const auto& [line, segments] : sa) {
            auto other = sb.find(line);
            if (other == sb.end()) continue;  // not a shared border
            for (const auto& [p, q] : segments)
              for (float u = std::min(p.along, q.along); u <= std::max(p.along, q.along) + 1e-3f; u += cell) {
                float topA, footA, topB, footB;
                if (!SkirtAt(segments, u, &topA, &footA) || !SkirtAt(other->second, u, &topB, &footB)) continue;
                // The higher edge's skirt reaches down past the lower edge.
                if (topA >= topB) {
                  EXPECT_LE(footA, topB + 1e-4f) << a << " " << la << " / " << b << " " << lb << " at " << u;
                }
                ++checked;
              }
          }
        }
    }
  EXPECT_GT(checked, 1000);
}

TEST_F(TerrainChunks, EveryLevelCoversTheGroundAndTheBoxesHoldTheSkirts) {
  // 70 points: 69 cells, so the last chunk of each row is 5 cells wide and its coarse levels
  // end on a line that is not on their step.
  rt::Terrain* t = Make(70, [](rt::Terrain& t) {
    t.seed = 4;
    t.baseHeight = 15;
    t.octaves = {{0.05f, 8}, {0.2f, 1}};
  });
  rt::render::TerrainChunks m;
  rt::render::BuildTerrainChunks(*t, &m);
  ASSERT_EQ(m.chunksX, 69 / rt::render::kTerrainChunkCells + 1);
  ASSERT_EQ(m.chunks.size(), static_cast<std::size_t>(m.chunksX * m.chunksX));
  std::size_t triangles[kTerrainLods] = {};
  float worst = 0;
  for (const auto& c : m.chunks) {
    const double side = (c.hi.x - c.lo.x) * (c.hi.z - c.lo.z);
    for (int l = 0; l < kTerrainLods; ++l) {
      EXPECT_NEAR(LevelArea(m, c.levels[l]), side, side * 1e-4) << "level " << l;
      triangles[l] += c.levels[l].count / 3;
      worst = std::max(worst, c.levels[l].error);
    }
    EXPECT_EQ(c.levels[0].error, 0);
  }
  for (int l = 1; l < kTerrainLods; ++l) EXPECT_LT(triangles[l], triangles[l - 1]);
  EXPECT_GT(worst, 0.01f);  // the hills are not flat
  // The chunks together span the terrain, and their boxes hold the skirts.
  EXPECT_FLOAT_EQ(m.chunks.front().lo.x, -50);
  EXPECT_FLOAT_EQ(m.chunks.back().hi.x, 50);
  EXPECT_FLOAT_EQ(m.chunks.back().hi.z, 30);
  for (const auto& v : m.vertices) {
    bool inside = false;
    for (const auto& c : m.chunks) inside |= v.position[1] >= c.lo.y - 1e-4f && v.position[1] <= c.hi.y + 1e-4f;
    ASSERT_TRUE(inside);
  }
}

TEST_F(TerrainChunks, TheLevelCoarsensWithDistanceAndStaysFineOnRoughGround) {
  rt::Terrain* smooth = Make(129, [](rt::Terrain& t) { t.heights.assign(129 * 129, 5.0f); });
  rt::Terrain* rough = Make(129, [](rt::Terrain& t) {
    t.seed = 2;
    t.octaves = {{0.4f, 6}};
    t.baseHeight = 20;
  });
  rt::render::TerrainChunks flat, bumpy;
  rt::render::BuildTerrainChunks(*smooth, &flat);
  rt::render::BuildTerrainChunks(*rough, &bumpy);
  const auto& f = flat.chunks[0];
  const auto& b = bumpy.chunks[0];
  // Flat ground: only the distance holds the level back.
  int last = 0;
  for (float d : {1.0f, 20.0f, 40.0f, 80.0f, 400.0f}) {
    const int level = rt::render::ChooseTerrainLevel(f, d, 720, 60);
    EXPECT_GE(level, last) << d;
    last = level;
  }
  EXPECT_EQ(rt::render::ChooseTerrainLevel(f, 1, 720, 60), 0);
  EXPECT_EQ(last, kTerrainLods - 1);
  // Ground bumpier than a pixel at that distance keeps its detail.
  EXPECT_LT(rt::render::ChooseTerrainLevel(b, 400, 720, 60), kTerrainLods - 1);
}

TEST_F(TerrainChunks, FacetsCarryTheirUpwardFaceAndOneShadeAndSkirtsTheSmoothGround) {
  rt::Terrain* t = Make(40, [](rt::Terrain& t) {
    t.seed = 9;
    t.baseHeight = 10;
    t.octaves = {{0.08f, 6}};
  });
  rt::render::TerrainChunks m;
  rt::render::BuildTerrainChunks(*t, &m);
  const auto frame = rt::render::TerrainFacetFrameOf(m, -50, -30, t->cellSizeX(), t->cellSizeZ());
  // Built in blocks that do not divide the list evenly, as the renderer builds them.
  std::vector<rt::render::TerrainFacetVertex> f, block;
  for (std::size_t first = 0; first < m.indices.size() / 3; first += 1000) {
    rt::render::BuildTerrainFacets(m, frame, -50, -30, t->cellSizeX(), t->cellSizeZ(), first, 1000, &block);
    f.insert(f.end(), block.begin(), block.end());
  }
  ASSERT_EQ(f.size(), m.indices.size());
  int skirts = 0;
  std::set<std::uint16_t> shades;
  // Heights within a step of 1/65535 of the range; normals within 10 bits.
  const float heightStep = frame.scale.y, normalStep = 2.0f / 511;
  for (std::size_t i = 0; i < f.size(); i += 3) {
    const auto& first = m.vertices[m.indices[i]].position;
    const auto& second = m.vertices[m.indices[i + 1]].position;
    const auto& third = m.vertices[m.indices[i + 2]].position;
    const glm::vec3 a(first[0], first[1], first[2]), b(second[0], second[1], second[2]),
        c(third[0], third[1], third[2]);
    glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
    if (face.y < 0) face = -face;
    for (int k = 0; k < 3; ++k) {
      const rt::render::TerrainFacetVertex& v = f[i + k];
      const rt::render::Vertex& source = m.vertices[m.indices[i + k]];
      const glm::vec3 p = rt::render::TerrainFacetPosition(frame, v);
      EXPECT_NEAR(p.x, source.position[0], 1e-3f);
      EXPECT_NEAR(p.y, source.position[1], heightStep);
      EXPECT_NEAR(p.z, source.position[2], 1e-3f);
      EXPECT_NEAR(v.facet[0] / 65535.0f, source.normal[1], 1e-4f);  // the smooth slope, for the rock
      EXPECT_EQ(v.facet[1], f[i].facet[1]);                         // one shade a facet
      const glm::vec3 n = rt::render::TerrainFacetNormal(v);
      if (face.y < 0.2f) {
        EXPECT_LT(glm::length(n - glm::vec3(source.normal[0], source.normal[1], source.normal[2])), normalStep);
      } else {
        EXPECT_LT(glm::length(n - face), normalStep) << "facet " << i / 3;
      }
    }
    skirts += face.y < 0.2f;
    shades.insert(f[i].facet[1]);
  }
  EXPECT_GT(skirts, 0);
  // Neighbouring facets differ (level ground still shows them).
  EXPECT_GT(shades.size(), f.size() / 3 / 4);
}

TEST(Frustum, KeepsBoxesInViewAndDropsThoseBehindOrBeside) {
  const glm::mat4 vp = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.3f, 1000.0f) *
                       glm::lookAtLH(glm::vec3(0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
  const auto f = rt::render::Frustum::FromViewProjection(vp);
  struct Case {
    glm::vec3 lo, hi;
    bool visible;
  } cases[] = {
      {{-1, -1, 10}, {1, 1, 12}, true},       // ahead
      {{-1, -1, -12}, {1, 1, -10}, false},    // behind
      {{200, -1, 10}, {210, 1, 12}, false},   // far to the right of a near box
      {{-500, -1, -5}, {500, 1, 5}, true},    // a wide box across the eye
      {{-1, -1, 1100}, {1, 1, 1200}, false},  // past the far plane
      {{-1, 40, 10}, {1, 50, 12}, false},     // above the view
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.BoxVisible(c.lo, c.hi), c.visible) << c.lo.x << " " << c.lo.y << " " << c.lo.z;
  EXPECT_FLOAT_EQ(rt::render::BoxDistance({0, 0, 0}, {3, -1, 4}, {5, 1, 6}), 5);
  EXPECT_EQ(rt::render::BoxDistance({4, 0, 5}, {3, -1, 4}, {5, 1, 6}), 0);
}

}  // namespace
