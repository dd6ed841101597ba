// Easing curves: Hermite segments between keys.
#include "platform/anim/curve.h"

#include <limits>

namespace rt {

namespace {
struct Key {
  float time, value, in, out;
};

// A two-number key gets flat tangents, and a three-number key uses its slope on both sides: {1, 5,
// 2} gives in = out = 2. A shorter key returns false and leaves `out` untouched.
bool ReadKey(const std::vector<float>& k, Key* out) {
  if (k.size() < 2) return false;
  out->time = k[0];
  out->value = k[1];
  out->in = k.size() >= 3 ? k[2] : 0.0f;
  out->out = k.size() >= 4 ? k[3] : out->in;
  return true;
}

// The cubic Hermite segment from a to b at `time` (a.time < time < b.time).
float Segment(const Key& a, const Key& b, float time) {
  const double dt = double(b.time) - a.time;
  const double s = (time - double(a.time)) / dt;
  const double s2 = s * s, s3 = s2 * s;
  const double h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor dt. For
  // Linear(0, 0, 2, 4) at time 1, s is 0.5 and the slopes are 2: 0.125*2*2 + 0.5*4 - 0.125*2*2 =
  // 2.
  const double v = h00 * a.value + h10 * dt * a.out + h01 * b.value + h11 * dt * b.in;
  // Steep tangents may overshoot past what a float holds.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(v > kMax ? kMax : (v < -kMax ? -kMax : v));
}
}  // namespace

float AnimationCurve::Evaluate(float time) const {
  Key prev{};
  bool havePrev = false;
  for (const auto& k : keys) {
    Key key;
    if (!ReadKey(k, &key)) continue;
    if (!havePrev) {
      if (!(time > key.time)) return key.value;  // at or before the first key (or not a number)
    } else if (time < key.time) {
      // Any earlier key was passed with `time` beyond it, so the width is positive unless
      // prev.time is not a number; the key's value is returned then.
      return key.time > prev.time ? Segment(prev, key, time) : key.value;
    } else if (time == key.time) {
      // With keys {0, 0}, {1, 2}, {1, 5}, time 1 gives 2, and any later time continues from 5.
      return key.value;
    }
    prev = key;
    havePrev = true;
  }
  return havePrev ? prev.value : 0.0f;
}

bool AnimationCurve::Check(std::string* why) const {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].size() < 2 || keys[i].size() > 4) {
      if (why)
        *why = "key " + std::to_string(i) + " has " + std::to_string(keys[i].size()) +
               " numbers, not 2 to 4 ([time, value, inTangent, outTangent])";
      return false;
    }
    // Written as a negated "greater", so a time that is not a number is refused along with equal
    // or falling ones.
    if (i > 0 && !(keys[i][0] > keys[i - 1][0])) {
      if (why) *why = "key " + std::to_string(i) + " does not come after the key before it";
      return false;
    }
  }
  return true;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve{{{t0, v0, 0, 0}, {t1, v1, 0, 0}}};
}

}  // namespace rt
