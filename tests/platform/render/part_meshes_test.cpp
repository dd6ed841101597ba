// The unit solids of model parts: few triangles, flat faces with outward unit normals, wound so
// that back-face culling keeps the outside, closed, and filling the unit cube, at every level of detail.
#include <gtest/gtest.h>

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/model_renderer.h"

#include "platform/render/part_meshes.h"

namespace {

glm::vec3 At(const rt::render::Vertex& v) { return {v.position[0], v.position[1], v.position[2]}; }
glm::vec3 Normal(const rt::render::Vertex& v) { return {v.normal[0], v.normal[1], v.normal[2]}; }

TEST(PartMeshes, EachShapeIsAClosedFlatShadedSolidInTheUnitCube) {
  using rt::render::MeshDetail;
  struct Case {
    rt::PartShape shape;
    MeshDetail detail;  // Far: a model far away; Tiny: a solid of it a few pixels across
    std::size_t triangles;
  };
  const Case cases[] = {
      {rt::PartShape::Box, MeshDetail::Near, 12},           {rt::PartShape::RoundedBox, MeshDetail::Near, 12 + 24 + 8},
      {rt::PartShape::Ellipsoid, MeshDetail::Near, 80},     {rt::PartShape::Cone, MeshDetail::Near, 8 + 6},
      {rt::PartShape::Cylinder, MeshDetail::Near, 16 + 12}, {rt::PartShape::RoundedBox, MeshDetail::Far, 12},
      {rt::PartShape::Ellipsoid, MeshDetail::Far, 48},      {rt::PartShape::RoundedBox, MeshDetail::Tiny, 12},
      {rt::PartShape::Ellipsoid, MeshDetail::Tiny, 8},      {rt::PartShape::Cone, MeshDetail::Tiny, 4 + 2},
      {rt::PartShape::Cylinder, MeshDetail::Tiny, 8 + 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(rt::PartShapeName(c.shape)) + " detail " + std::to_string(static_cast<int>(c.detail)));
    std::vector<rt::render::Vertex> vertices;
    std::vector<std::uint32_t> indices;
    rt::render::BuildPartMesh(c.shape, &vertices, &indices, c.detail);
    ASSERT_EQ(indices.size(), 3 * c.triangles);
    glm::vec3 lo(1e9f), hi(-1e9f), areaSum(0.0f);
    for (const auto& v : vertices) {
      EXPECT_NEAR(glm::length(Normal(v)), 1.0f, 1e-5f);
      lo = glm::min(lo, At(v));
      hi = glm::max(hi, At(v));
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(lo[axis], -0.5f, 1e-5f) << "axis " << axis;
      EXPECT_NEAR(hi[axis], 0.5f, 1e-5f) << "axis " << axis;
    }
    for (std::size_t t = 0; t < indices.size(); t += 3) {
      ASSERT_LT(std::max({indices[t], indices[t + 1], indices[t + 2]}), vertices.size());
      const auto &a = vertices[indices[t]], &b = vertices[indices[t + 1]], &d = vertices[indices[t + 2]];
      const glm::vec3 cross = glm::cross(At(b) - At(a), At(d) - At(a));
      ASSERT_GT(glm::length(cross), 1e-6f) << "triangle " << t / 3 << " has no area";
      // Flat: all three corners carry the face's normal, and it points away from the middle.
      const glm::vec3 n = Normal(a);
      EXPECT_EQ(n, Normal(b));
      EXPECT_EQ(n, Normal(d));
      EXPECT_GT(glm::dot(n, (At(a) + At(b) + At(d)) / 3.0f), 0.0f) << "triangle " << t / 3;
      // Our view is left-handed: the outside is counter-clockwise on screen when the plain cross
      // product points inwards.
      EXPECT_LT(glm::dot(glm::normalize(cross), n), -0.999f) << "triangle " << t / 3;
      areaSum += cross;
    }
    // A closed surface's area vectors cancel out: no face is missing.
    EXPECT_LT(glm::length(areaSum), 1e-4f);
  }
  std::vector<rt::render::Vertex> vertices{{}};
  std::vector<std::uint32_t> indices{0};
  rt::render::BuildPartMesh(rt::PartShape::None, &vertices, &indices);
  EXPECT_TRUE(vertices.empty());
  EXPECT_TRUE(indices.empty());
}

TEST(PartMeshes, AModelTakesTheFarMeshesOnlyWhereItIsAFewDozenPixelsTall) {
  struct Case {
    float radius, distance, fieldOfView;
    bool far;
  } cases[] = {
      {2, 10, 60, false},    // close by
      {2, 150, 60, true},    // across the meadow: about 14 pixels
      {2, 150, 6, false},    // the same through the scope
      {2, 1, 60, false},     // the eye inside its reach
      {0.3f, 20, 60, true},  // a small one not far off
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::render::ModelIsFar(c.radius, c.distance, 720, c.fieldOfView), c.far)
        << c.radius << " m at " << c.distance;
}

TEST(PartMeshes, ASolidTakesItsMeshByItsSizeOnScreen) {
  using rt::render::MeshDetail;
  struct Case {
    bool farModel;
    float across;
    MeshDetail detail;
  } cases[] = {
      {false, 40, MeshDetail::Near},                                     // a near creature's body keeps every triangle
      {false, 16, MeshDetail::Near},   {false, 15.9f, MeshDetail::Far},  // its leg or horn takes the far mesh...
      {false, 5.9f, MeshDetail::Tiny},  // ...and a claw the tiny one, as in a far creature
      {true, 40, MeshDetail::Far},      // a far creature's parts never take the near meshes
      {true, 6, MeshDetail::Far},      {true, 5.9f, MeshDetail::Tiny},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rt::render::SolidDetail(c.farModel, c.across), c.detail) << c.across << " px, far " << c.farModel;
}

}  // namespace

TEST(PartMeshes, ASolidIsMeasuredByItsLongestSideOnScreen) {
  // 720 pixels high at 60 degrees: a metre spans about 62 pixels 10 m away, 6 pixels 100 m away.
  const float near = rt::render::PixelsPerMetre(10, 720, 60), far = rt::render::PixelsPerMetre(100, 720, 60);
  EXPECT_NEAR(near, 62.35f, 0.01f);
  const glm::mat4 claw = glm::scale(glm::mat4(1.0f), glm::vec3(0.02f, 0.12f, 0.02f));  // 12 cm long
  EXPECT_NEAR(rt::render::SolidPixels(claw, near), 7.48f, 0.01f);
  EXPECT_NEAR(rt::render::SolidPixels(claw, far), 0.75f, 0.01f);
  // Its longest side counts, however it is turned.
  const glm::mat4 turned = glm::rotate(glm::mat4(1.0f), 1.2f, glm::vec3(1, 0, 0)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(0.02f, 0.02f, 0.2f));
  EXPECT_NEAR(rt::render::SolidPixels(turned, far), 1.25f, 0.01f);
}
