// Easing curves: keys of (time, value) with tangents, evaluated as cubic Hermite segments
// between keys and held flat before the first key and after the last.
#pragma once
#include <string>
#include <vector>

#include "platform/core/reflection.h"

namespace rt {

// A curve as scenes give it: a list of keys, each a list of numbers
//   [time, value]                        flat tangents (an ease in and out at that key)
//   [time, value, tangent]               the same slope on both sides
//   [time, value, inTangent, outTangent] a slope arriving and one leaving
// Keys go in increasing time. Tangents are slopes (value per unit of time).
struct AnimationCurve {
  std::vector<std::vector<float>> keys;

  // The value at `time`. Before the first key it is the first key's value, after the last the
  // last's; with no keys 0. Keys of fewer than two numbers are skipped, numbers past the
  // fourth ignored; a key whose time does not lie after the previous one starts a step there.
  float Evaluate(float time) const;
  // Whether every key has two to four numbers and the times increase; false with the reason.
  bool Check(std::string* why) const;

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // An S-shaped ease from (t0, v0) to (t1, v1), flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};

// Scene files and the scenario runner see a curve as its list of keys.
template <>
struct TypeOfImpl<AnimationCurve> {
  static TypeDesc Make() {
    using Keys = std::vector<std::vector<float>>;
    TypeDesc d = TypeOf<Keys>();
    d.listSize = [](const void* c) { return static_cast<const AnimationCurve*>(c)->keys.size(); };
    d.listResize = [](void* c, std::size_t n) { static_cast<AnimationCurve*>(c)->keys.resize(n); };
    d.listAt = [](void* c, std::size_t i) -> void* { return &static_cast<AnimationCurve*>(c)->keys[i]; };
    return d;
  }
};

namespace detail {
template <>
struct IsNumeric<AnimationCurve> : std::true_type {};
}  // namespace detail

}  // namespace rt
