// Building the unit solids of model parts.
#include "platform/render/part_meshes.h"

#include <cmath>

#include <glm/glm.hpp>

namespace rt::render {
namespace {

constexpr int kSides = 8;          // around cones, cylinders and ellipsoids: a low-poly look
constexpr int kRings = 6;          // from pole to pole of an ellipsoid
constexpr int kFarRings = 4;       // the same, far away (still reaching the cube's faces at its equator)
constexpr int kTinySides = 4;      // a solid a few pixels across: cones and cylinders of four sides,
constexpr int kTinyRings = 2;      // an ellipsoid of two rings (an eight-faced double pyramid)
constexpr float kChamfer = 0.16f;  // of a rounded box's unit edge

// One flat face from the points of a convex polygon in order around it (either way round).
// Every solid here is convex about the origin, so the face's outside is the side away from it;
// the triangles are wound so that our left-handed view sees the outside counter-clockwise.
void AddFace(const std::vector<glm::vec3>& points, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices) {
  glm::vec3 centroid(0.0f), sum(0.0f);
  for (const glm::vec3& p : points) centroid += p;
  centroid /= static_cast<float>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i)
    sum += glm::cross(points[i] - centroid, points[(i + 1) % points.size()] - centroid);
  glm::vec3 normal = glm::normalize(sum);
  // `sum` follows the points' order; the outside is away from the origin.
  const bool outwardOrder = glm::dot(normal, centroid) > 0;
  if (!outwardOrder) normal = -normal;
  const auto first = static_cast<std::uint32_t>(vertices->size());
  for (const glm::vec3& p : points) vertices->push_back({{p.x, p.y, p.z}, {normal.x, normal.y, normal.z}, {1, 1, 1}});
  for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
    // (b - a) x (c - a) pointing inwards is counter-clockwise from outside in a left-handed view.
    if (outwardOrder) indices->insert(indices->end(), {first, first + i + 1, first + i});
    else indices->insert(indices->end(), {first, first + i, first + i + 1});
  }
}

glm::vec3 Axes(int a, float va, int b, float vb, float vc) {
  glm::vec3 p;
  const int c = 3 - a - b;
  p[a] = va;
  p[b] = vb;
  p[c] = vc;
  return p;
}

void Box(float chamfer, std::vector<Vertex>* v, std::vector<std::uint32_t>* i) {
  const float h = 0.5f - chamfer;
  const float around[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    for (float s : {-1.0f, 1.0f}) {
      std::vector<glm::vec3> face;
      for (const auto& t : around) face.push_back(Axes(a, s * 0.5f, b, t[0] * h, t[1] * h));
      AddFace(face, v, i);
    }
  }
  if (chamfer <= 0) return;
  // A bevel along each edge, between the faces of axes a and b.
  for (int a = 0; a < 3; ++a) {
    const int b = (a + 1) % 3;
    for (float sa : {-1.0f, 1.0f})
      for (float sb : {-1.0f, 1.0f})
        AddFace({Axes(a, sa * 0.5f, b, sb * h, h), Axes(a, sa * 0.5f, b, sb * h, -h), Axes(a, sa * h, b, sb * 0.5f, -h),
                 Axes(a, sa * h, b, sb * 0.5f, h)},
                v, i);
  }
  // And a small triangle at each corner.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        AddFace({{sx * 0.5f, sy * h, sz * h}, {sx * h, sy * 0.5f, sz * h}, {sx * h, sy * h, sz * 0.5f}}, v, i);
}

glm::vec3 Around(int side, float radius, float y, int sides = kSides) {
  const float a = 6.2831853f * static_cast<float>(side) / static_cast<float>(sides);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

void Cone(int sides, std::vector<Vertex>* v, std::vector<std::uint32_t>* i) {
  std::vector<glm::vec3> base;
  for (int s = 0; s < sides; ++s) {
    AddFace({{0, 0.5f, 0}, Around(s, 0.5f, -0.5f, sides), Around(s + 1, 0.5f, -0.5f, sides)}, v, i);
    base.push_back(Around(s, 0.5f, -0.5f, sides));
  }
  AddFace(base, v, i);
}

void Cylinder(int sides, std::vector<Vertex>* v, std::vector<std::uint32_t>* i) {
  std::vector<glm::vec3> top, bottom;
  for (int s = 0; s < sides; ++s) {
    AddFace({Around(s, 0.5f, 0.5f, sides), Around(s + 1, 0.5f, 0.5f, sides), Around(s + 1, 0.5f, -0.5f, sides),
             Around(s, 0.5f, -0.5f, sides)},
            v, i);
    top.push_back(Around(s, 0.5f, 0.5f, sides));
    bottom.push_back(Around(s, 0.5f, -0.5f, sides));
  }
  AddFace(top, v, i);
  AddFace(bottom, v, i);
}

void Ellipsoid(int rings, int sides, std::vector<Vertex>* v, std::vector<std::uint32_t>* i) {
  auto point = [rings, sides](int ring, int side) {
    const float polar = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
    return Around(side, 0.5f * std::sin(polar), 0.5f * std::cos(polar), sides);
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      if (r == 0) AddFace({point(0, 0), point(1, s), point(1, s + 1)}, v, i);
      else if (r == rings - 1) AddFace({point(r, s), point(r, s + 1), point(rings, 0)}, v, i);
      else AddFace({point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)}, v, i);
    }
}

}  // namespace

void BuildPartMesh(PartShape shape, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices, bool far) {
  BuildPartMesh(shape, vertices, indices, far ? MeshDetail::Far : MeshDetail::Near);
}

void BuildPartMesh(PartShape shape, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices,
                   MeshDetail detail) {
  vertices->clear();
  indices->clear();
  const bool near = detail == MeshDetail::Near, tiny = detail == MeshDetail::Tiny;
  const int sides = tiny ? kTinySides : kSides;
  switch (shape) {
    case PartShape::Box: Box(0, vertices, indices); break;
    case PartShape::RoundedBox: Box(near ? kChamfer : 0, vertices, indices); break;
    case PartShape::Ellipsoid:
      Ellipsoid(near ? kRings : tiny ? kTinyRings : kFarRings, sides, vertices, indices);
      break;
    case PartShape::Cone: Cone(sides, vertices, indices); break;
    case PartShape::Cylinder: Cylinder(sides, vertices, indices); break;
    case PartShape::None: break;
  }
}

}  // namespace rt::render
