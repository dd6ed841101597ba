// Easing curves: Hermite segments between keys, held ends, steps and keys that are not keys.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/anim/curve.h"

namespace {

// A tangent is a slope per second, multiplied by the segment's length before it enters the Hermite
// formula. From (0, 0) with slope 2 to (2, 2) with slope 0, the middle is 0.5 * 2 + 0.125 * 2 * 2
// = 1.5.
TEST(AnimationCurve, SegmentsFollowTheKeysValuesAndTangentsScaledByTheSegmentsLength) {
  struct Case {
    const char* what;
    rt::AnimationCurve curve;
    float time;
    float value;
  };
  // A third number alone also serves as the tangent leaving the key. With four, only the out
  // tangent of the left key and the in tangent of the right one shape a segment, so the outer 9s
  // change nothing. At a repeated time the first key's value holds.
  const Case cases[] = {
      {"linear, midway", rt::AnimationCurve::Linear(0, 0, 1, 1), 0.5f, 0.5f},
      {"linear over two seconds", rt::AnimationCurve::Linear(0, 0, 2, 4), 1.5f, 3.0f},
      {"ease in and out, midway", rt::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
      {"ease in and out, a quarter", rt::AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
      {"a fast start (slope 2)", {{{0, 0, 2}, {1, 1, 0}}}, 0.5f, 0.75f},
      {"the slope counts per second", {{{0, 0, 2}, {2, 2, 0}}}, 1.0f, 1.5f},
      {"an in and an out tangent", {{{0, 0, 9, 0}, {1, 1, 0, 9}}}, 0.5f, 0.5f},
      {"three keys, second segment", {{{0, 0}, {1, 1}, {2, 0}}}, 1.5f, 0.5f},
      {"on a middle key", {{{0, 0}, {1, 7}, {2, 0}}}, 1.0f, 7.0f},
      {"before the first key", rt::AnimationCurve::Linear(1, 3, 2, 5), -4.0f, 3.0f},
      {"after the last key", rt::AnimationCurve::Linear(1, 3, 2, 5), 9.0f, 5.0f},
      {"one key", {{{0.5f, 2}}}, 0.0f, 2.0f},
      {"no keys", {}, 0.5f, 0.0f},
      {"a repeated time steps", {{{0, 0}, {1, 1}, {1, 5}, {2, 5}}}, 1.0f, 1.0f},
      {"after a step", {{{0, 0}, {1, 1}, {1, 5}, {2, 5}}}, 1.5f, 5.0f},
      {"short keys are skipped", {{{}, {0, 0}, {7}, {1, 1}}}, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.what;
}

TEST(AnimationCurve, AnEaseIsFlatAtItsEndsAndNeverOvershoots) {
  const rt::AnimationCurve ease = rt::AnimationCurve::EaseInOut(0, 0, 1, 1);
  // A straight line would give 0.01 here; the ease gives about 0.0003.
  EXPECT_LT(ease.Evaluate(0.01f), 0.001f);
  EXPECT_GT(ease.Evaluate(0.99f), 0.999f);
  float last = 0;
  for (int i = 1; i <= 100; ++i) {
    const float v = ease.Evaluate(i / 100.0f);
    EXPECT_GE(v, last);
    EXPECT_LE(v, 1.0f);
    last = v;
  }
}

TEST(AnimationCurve, ExtremeKeysAndTimesGiveFiniteValues) {
  const float big = std::numeric_limits<float>::max();
  // Dividing this rise by the segment's length would overflow to infinity, though tangent times
  // length is only about 3.4e8.
  const rt::AnimationCurve steep{{{0, 0, big}, {1e-30f, big, big}}};
  EXPECT_TRUE(std::isfinite(steep.Evaluate(0.5e-30f)));
  // NaN fails every ordered comparison, so it needs an answer of its own: the first key's value.
  EXPECT_EQ(rt::AnimationCurve::Linear(0, 1, 1, 2).Evaluate(std::nanf("")), 1.0f);
}

TEST(AnimationCurve, CheckNamesTheFirstKeyThatIsNotOne) {
  std::string why;
  EXPECT_TRUE(rt::AnimationCurve::EaseInOut(0, 0, 1, 1).Check(&why));
  // Evaluate skips a key that is too short, but Check reports it, counting keys from zero.
  EXPECT_FALSE((rt::AnimationCurve{{{0, 0}, {1}}}).Check(&why));
  EXPECT_EQ(why, "key 1 has 1 numbers, not 2 to 4 ([time, value, inTangent, outTangent])");
  EXPECT_FALSE((rt::AnimationCurve{{{0, 0}, {1, 1, 0, 0, 0}}}).Check(&why));
  EXPECT_FALSE((rt::AnimationCurve{{{0, 0}, {1, 1}, {0.5f, 2}}}).Check(&why));
  EXPECT_EQ(why, "key 2 does not come after the key before it");
}

TEST(AnimationCurve, ScenesSeeACurveAsItsListOfKeys) {
  const rt::TypeDesc& t = rt::TypeOf<std::vector<rt::AnimationCurve>>();
  // A curve alone is a list of keys, each a list of floats; the vector adds the outermost level.
  EXPECT_EQ(t.Name(), "list<list<list<float>>>");
  rt::AnimationCurve c;
  const rt::TypeDesc& ct = rt::TypeOf<rt::AnimationCurve>();
  ct.listResize(&c, 2);
  EXPECT_EQ(ct.listSize(&c), 2u);
  // The description hands out the address of the curve's own key, not of a copy, so writes through
  // it change the curve.
  EXPECT_EQ(ct.listAt(&c, 1), &c.keys[1]);
}

}  // namespace
