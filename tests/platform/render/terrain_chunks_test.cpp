// The ground's chunks: every level covers the whole terrain, skirts hang below every level's
// error, the level follows the distance, the facets carry their faces and shades, and the
// frustum keeps what is in view.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/runtime.h"
#include "platform/render/frustum.h"
#include "platform/render/terrain_renderer.h"
#include "platform/terrain/terrain.h"

namespace {

using rt::render::kTerrainLods;

class TerrainChunks : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::ServiceRegistry::InstallAll(engine);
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

TEST_F(TerrainChunks, EveryLevelCoversTheGroundAndSkirtsHangBelowTheirErrors) {
  // 70 points: 69 cells, so the last chunk of each row is 5 cells wide and its coarse levels
  // end on a line that is not on their step.
  rt::Terrain* t = Make(70, [](rt::Terrain& t) {
    t.seed = 4;
    t.baseHeight = 15;
    t.octaves = {{0.05f, 8}, {0.2f, 1}};
  });
  rt::render::TerrainChunks m;
  rt::render::BuildTerrainChunks(*t, &m);
  ASSERT_EQ(m.chunksX, 3);
  ASSERT_EQ(m.chunks.size(), 9u);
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
  EXPECT_GT(m.skirtDepth, worst);
  // The chunks together span the terrain, and their boxes hold the skirts.
  EXPECT_FLOAT_EQ(m.chunks.front().lo.x, -50);
  EXPECT_FLOAT_EQ(m.chunks.back().hi.x, 50);
  EXPECT_FLOAT_EQ(m.chunks.back().hi.z, 30);
  for (const auto& v : m.vertices) {
    bool inside = false;
    for (const auto& c : m.chunks)
      inside |= v.position[1] >= c.lo.y - 1e-4f && v.position[1] <= c.hi.y + 1e-4f;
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
  std::vector<rt::render::Vertex> f;
  rt::render::BuildTerrainFacets(m, -50, -30, t->cellSizeX(), t->cellSizeZ(), &f);
  ASSERT_EQ(f.size(), m.indices.size());
  int skirts = 0;
  std::set<float> shades;
  for (std::size_t i = 0; i < f.size(); i += 3) {
    const glm::vec3 a(f[i].position[0], f[i].position[1], f[i].position[2]);
    const glm::vec3 b(f[i + 1].position[0], f[i + 1].position[1], f[i + 1].position[2]);
    const glm::vec3 c(f[i + 2].position[0], f[i + 2].position[1], f[i + 2].position[2]);
    glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
    if (face.y < 0) face = -face;
    for (int k = 0; k < 3; ++k) {
      const rt::render::Vertex& v = f[i + k];
      const rt::render::Vertex& source = m.vertices[m.indices[i + k]];
      EXPECT_EQ(v.position[1], source.position[1]);
      EXPECT_EQ(v.color[0], source.normal[1]);  // the smooth slope, for the rock
      EXPECT_EQ(v.color[1], f[i].color[1]);     // one shade a facet
      const glm::vec3 n(v.normal[0], v.normal[1], v.normal[2]);
      if (face.y < 0.2f) {
        EXPECT_EQ(n, glm::vec3(source.normal[0], source.normal[1], source.normal[2]));
      } else {
        EXPECT_LT(glm::length(n - face), 1e-4f) << "facet " << i / 3;
      }
    }
    skirts += face.y < 0.2f;
    EXPECT_GE(f[i].color[1], 0.0f);
    EXPECT_LT(f[i].color[1], 1.0f);
    shades.insert(f[i].color[1]);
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
      {{-1, -1, 10}, {1, 1, 12}, true},        // ahead
      {{-1, -1, -12}, {1, 1, -10}, false},     // behind
      {{200, -1, 10}, {210, 1, 12}, false},    // far to the right of a near box
      {{-500, -1, -5}, {500, 1, 5}, true},     // a wide box across the eye
      {{-1, -1, 1100}, {1, 1, 1200}, false},   // past the far plane
      {{-1, 40, 10}, {1, 50, 12}, false},      // above the view
  };
  for (const auto& c : cases)
    EXPECT_EQ(f.BoxVisible(c.lo, c.hi), c.visible) << c.lo.x << " " << c.lo.y << " " << c.lo.z;
  EXPECT_FLOAT_EQ(rt::render::BoxDistance({0, 0, 0}, {3, -1, 4}, {5, 1, 6}), 5);
  EXPECT_EQ(rt::render::BoxDistance({4, 0, 5}, {3, -1, 4}, {5, 1, 6}), 0);
}

}  // namespace
