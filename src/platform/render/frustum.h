// The view's frustum as six planes, for culling boxes against it (terrain chunks, scenery
// cells): a box is drawn when no plane has all of it outside.
#pragma once
#include <glm/glm.hpp>

namespace rt::render {

struct Frustum {
  glm::vec4 planes[6]{};  // (normal, distance): inside where dot(normal, p) + distance >= 0

  // The planes of a view-projection matrix (GL's clip space, -w..w on every axis).
  static Frustum FromViewProjection(const glm::mat4& m) {
    Frustum f;
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    f.planes[0] = r3 + r0;
    f.planes[1] = r3 - r0;
    f.planes[2] = r3 + r1;
    f.planes[3] = r3 - r1;
    f.planes[4] = r3 + r2;
    f.planes[5] = r3 - r2;
    for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
  }

  // False only when the box lies wholly outside one plane (a box near a corner may pass).
  bool BoxVisible(const glm::vec3& lo, const glm::vec3& hi) const {
    for (const auto& p : planes) {
      const glm::vec3 far{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
      if (glm::dot(glm::vec3(p), far) + p.w < 0) return false;
    }
    return true;
  }
};

// The distance from `p` to the nearest point of a box (0 inside it).
inline float BoxDistance(const glm::vec3& p, const glm::vec3& lo, const glm::vec3& hi) {
  return glm::length(glm::max(glm::max(lo - p, p - hi), glm::vec3(0.0f)));
}

}  // namespace rt::render
