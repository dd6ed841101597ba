// Vectors, quaternions and colours for game code: y up, z forward, angles in degrees.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rt {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vector2&) const = default;
  float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // The unit vector along this one; zero for (nearly) zero vectors.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : Vector3{};
  }

  static constexpr Vector3 zero() { return {0, 0, 0}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 down() { return {0, -1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 back() { return {0, 0, -1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
  static constexpr Vector3 left() { return {-1, 0, 0}; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  // Linear interpolation, t clamped to 0..1.
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);
  // Moves `current` towards `target` by at most `maxDelta`.
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// A rotation. Euler angles are applied z, then x, then y (roll, pitch, yaw), in degrees.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quaternion&) const = default;

  static constexpr Quaternion identity() { return {}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // The rotation whose forward is `forward` and whose up is as close to `up` as it can be;
  // identity for a zero forward.
  static inline Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // Spherical interpolation along the shorter arc, t clamped to 0..1.
  static inline Quaternion Slerp(const Quaternion& a, const Quaternion& to, float t);
  static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }
  // The angle in degrees between two rotations.
  static float Angle(Quaternion a, Quaternion b);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

  // Euler angles in degrees, each in 0..360.
  Vector3 eulerAngles() const;
  // The unit quaternion along this one; identity for a zero one.
  Quaternion normalized() const {
    const float len = std::sqrt((x * x + y * y) + (z * z + w * w));
    if (len <= 0.0f) return identity();
    const float inv = 1.0f / len;
    return {x * inv, y * inv, z * inv, w * inv};
  }

  // Composition: this rotation after `o`.
  constexpr Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // The forward axis turned by this rotation (*this * Vector3::forward(), the same bits in
  // fewer steps).
  constexpr Vector3 ForwardAxis() const {
    return {(y * w + z * x) * 2.0f, (z * y - x * w) * 2.0f, 1.0f - (x * x + y * y) * 2.0f};
  }
  // `v` turned by this rotation.
  constexpr Vector3 operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 uv = Vector3::Cross(u, v);
    return v + (uv * w + Vector3::Cross(u, uv)) * 2.0f;
  }

 private:
  // The out-of-line parts of LookRotation and Slerp, which are inline for the common case
  // (every creature's turn, each frame), so that its quaternions stay in registers.
  static Quaternion LookRotationTilted(const Vector3& forward, const Vector3& up);
  struct ArcWeights {
    float a, b;
  };
  static ArcWeights SlerpArcWeights(float d, float t);
};

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};

namespace mathf {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta);
// `a` where `pick` holds, else `b`, bit for bit and without a branch: for choices that follow
// data no branch predictor learns (which side of a line each creature of a herd is on).
inline float Select(bool pick, float a, float b) {
  const std::uint32_t mask = 0u - static_cast<std::uint32_t>(pick);
  return std::bit_cast<float>((std::bit_cast<std::uint32_t>(a) & mask) | (std::bit_cast<std::uint32_t>(b) & ~mask));
}
// `v` with its sign flipped where `negate` holds (as -v, bit for bit), without a branch.
inline float NegateIf(bool negate, float v) {
  return std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) ^ (static_cast<std::uint32_t>(negate) << 31));
}
// Wraps an angle in degrees into -180..180.
float DeltaAngle(float current, float target);
}  // namespace mathf

inline Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  if (forward.y == 0 && up == Vector3::up()) {
    // A level forward with the world's up (every creature's turn): a turn about y alone, the
    // rotation that the general case gives for the basis (fz,0,-fx), up, forward; its
    // components are worked out another way and differ from the general case's by rounding
    // (up to 2.4e-7), so the two are the same rotation but not always the same bits.
    // For a forward at angle a about y, (0, x, 0, len + z) and (0, len - z, 0, x) are the
    // half-angle quaternion (0, sin a/2, 0, cos a/2) scaled by 2 len cos a/2 and 2 len sin a/2:
    // each is taken where its scale is far from 0.
    // (The sums leave out the zero terms, which change no bit: shorter chains on the turn's path.)
    const float x = forward.x, z = forward.z;
    const float len = std::sqrt(x * x + z * z);
    if (len < 1e-6f) return identity();
    const bool nearForward = z > -0.5f * len;  // picked without a branch: a herd faces every way
    const float qy = mathf::Select(nearForward, x, len - z), qw = mathf::Select(nearForward, len + z, x);
    const float inv = 1.0f / std::sqrt(qy * qy + qw * qw);
    return {0, qy * inv, 0, qw * inv};
  }
  return LookRotationTilted(forward, up);
}

[[gnu::always_inline]] inline Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& to, float t) {
  t = mathf::Clamp01(t);
  // The short way round: `to` or its negation (the same rotation), whichever is nearer `a`.
  // (Sums in pairs, here and below: shorter chains on the turn's path.)
  const float dot = (a.x * to.x + a.y * to.y) + (a.z * to.z + a.w * to.w);
  const bool flip = dot < 0.0f;
  const Quaternion b{mathf::NegateIf(flip, to.x), mathf::NegateIf(flip, to.y), mathf::NegateIf(flip, to.z),
                     mathf::NegateIf(flip, to.w)};
  const float d = mathf::NegateIf(flip, dot);
  // Nearly the same rotation: blend linearly, as the arc is too short to measure.
  const ArcWeights w =
      d > 1.0f - std::numeric_limits<float>::epsilon() ? ArcWeights{1.0f - t, t} : SlerpArcWeights(d, t);
  const Quaternion q{a.x * w.a + b.x * w.b, a.y * w.a + b.y * w.b, a.z * w.a + b.z * w.b, a.w * w.a + b.w * w.b};
  // Blending unit rotations gives a unit one to within rounding: one Newton step for the
  // inverse square root brings it back (to within 1e-8) without a square root and a
  // division on the turn's path. Rotations that are not unit are normalised in full.
  const float n2 = (q.x * q.x + q.y * q.y) + (q.z * q.z + q.w * q.w);
  if (std::abs(1.0f - n2) >= 1e-4f) return q.normalized();
  const float s = 1.5f - 0.5f * n2;
  return {q.x * s, q.y * s, q.z * s, q.w * s};
}

}  // namespace rt
