// Quaternion and vector maths; glm serves the Euler conversions. rt types keep glm out of
// game headers.
#include "platform/core/math.h"

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <algorithm>

namespace rt {
namespace {
glm::quat ToGlm(Quaternion q) { return glm::quat(q.w, q.x, q.y, q.z); }
Quaternion FromGlm(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  t = mathf::Clamp01(t);
  return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.magnitude();
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Applied z first, then x, then y: q = qy * qx * qz.
  glm::mat4 m = glm::eulerAngleYXZ(yDeg * mathf::kDeg2Rad, xDeg * mathf::kDeg2Rad, zDeg * mathf::kDeg2Rad);
  return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  glm::vec3 a = ToGlm(axis);
  if (glm::length(a) < 1e-6f) return identity();
  return FromGlm(glm::angleAxis(deg * mathf::kDeg2Rad, glm::normalize(a)));
}

Quaternion Quaternion::LookRotationTilted(const Vector3& forward, const Vector3& up) {
  const float len = forward.magnitude();
  if (len < 1e-6f) return identity();
  const Vector3 f = forward / len;
  // Forward parallel to up: pick another up so the rotation stays defined.
  Vector3 side = Vector3::Cross(up, f);
  if (side.magnitude() < 1e-6f) side = Vector3::Cross(std::abs(f.z) < 0.9f ? Vector3{0, 0, 1} : Vector3{1, 0, 0}, f);
  const Vector3 r = side / side.magnitude();  // right, for a left-handed basis with z forward
  const Vector3 u = Vector3::Cross(f, r);
  // The rotation whose matrix has the columns r, u, f, taken from its largest diagonal term
  // for accuracy.
  const float trace = r.x + u.y + f.z;
  Quaternion q;
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
  } else if (r.x > u.y && r.x > f.z) {
    const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
    q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
  } else if (u.y > f.z) {
    const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
    q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
  } else {
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
  }
  return q.normalized();
}

Quaternion::ArcWeights Quaternion::SlerpArcWeights(float d, float t) {
  // The arc's angle is within 0..90 degrees (d >= 0), where its sine is sqrt(1 - d²); as
  // (1 - d)(1 + d), which keeps its precision for the short arcs of a turn.
  const float angle = std::acos(d);
  const float inv = 1.0f / std::sqrt((1.0f - d) * (1.0f + d));
  return {std::sin((1.0f - t) * angle) * inv, std::sin(t * angle) * inv};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  float d = std::min(std::abs(glm::dot(ToGlm(a), ToGlm(b))), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * mathf::kRad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 Quaternion::eulerAngles() const {
  glm::mat4 m = glm::mat4_cast(glm::normalize(ToGlm(*this)));
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(m, y, x, z);
  return {Wrap360(x * mathf::kRad2Deg), Wrap360(y * mathf::kRad2Deg), Wrap360(z * mathf::kRad2Deg)};
}

float mathf::MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

float mathf::DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace rt
