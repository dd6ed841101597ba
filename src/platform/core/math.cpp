// Quaternion and vector maths on top of glm; rt types keep glm out of game headers.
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
Vector3 FromGlm(glm::vec3 v) { return {v.x, v.y, v.z}; }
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

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  glm::vec3 f = ToGlm(forward);
  if (glm::length(f) < 1e-6f) return identity();
  f = glm::normalize(f);
  glm::vec3 u = ToGlm(up);
  // Forward parallel to up: pick another up so the rotation stays defined.
  if (glm::length(glm::cross(u, f)) < 1e-6f) u = std::abs(f.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  glm::vec3 r = glm::normalize(glm::cross(u, f));  // right, for a left-handed basis with z forward
  glm::vec3 u2 = glm::cross(f, r);
  glm::mat3 m(r, u2, f);  // columns: local x, y, z axes in world space
  return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  glm::quat qa = ToGlm(a), qb = ToGlm(b);
  if (glm::dot(qa, qb) < 0.0f) qb = -qb;
  return FromGlm(glm::normalize(glm::slerp(qa, qb, t)));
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

Quaternion Quaternion::normalized() const { return FromGlm(glm::normalize(ToGlm(*this))); }

Quaternion Quaternion::operator*(Quaternion o) const { return FromGlm(ToGlm(*this) * ToGlm(o)); }

Vector3 Quaternion::operator*(Vector3 v) const { return FromGlm(ToGlm(*this) * ToGlm(v)); }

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
