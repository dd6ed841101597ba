// Rotations and vectors: the conventions game code relies on (y up, z forward, degrees).
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/statics.h"

namespace {

void ExpectNear(rt::Vector3 a, rt::Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Fixes the sign of each axis: positive yaw turns forward to the right, positive pitch turns it
// down, and positive roll lifts the right side up.
TEST(Math, EulerRotationsTurnForwardAsTheGameExpects) {
  ExpectNear(rt::Quaternion::Euler(0, 90, 0) * rt::Vector3::forward(), {1, 0, 0});
  ExpectNear(rt::Quaternion::Euler(90, 0, 0) * rt::Vector3::forward(), {0, -1, 0});
  ExpectNear(rt::Quaternion::Euler(0, 0, 90) * rt::Vector3::right(), {0, 1, 0});
}

TEST(Math, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    rt::Vector3 in, out;
  };
  for (const Case& c : {Case{{0, 0, -30}, {0, 0, 330}}, Case{{10, 200, 45}, {10, 200, 45}},
                        Case{{-20, -90, 0}, {340, 270, 0}}, Case{{0, 0, 359.5f}, {0, 0, 359.5f}}}) {
    ExpectNear(rt::Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
  }
}

TEST(Math, LookRotationLooksAlongTheDirectionWithWorldUp) {
  for (rt::Vector3 d : {rt::Vector3{1, 0, 0}, rt::Vector3{0, 0, -1}, rt::Vector3{3, 1, 4}, rt::Vector3{0, 5, 0.001f}}) {
    rt::Quaternion q = rt::Quaternion::LookRotation(d);
    ExpectNear(q * rt::Vector3::forward(), d.normalized(), 1e-3f);
    EXPECT_GE((q * rt::Vector3::up()).y, -1e-4f);
  }
  EXPECT_EQ(rt::Quaternion::LookRotation({0, 0, 0}), rt::Quaternion::identity());
  // Level directions all round: the same quaternion, sign included, as a direction tilted a
  // hair off level (which takes the general way).
  for (int deg = 0; deg < 360; deg += 15) {
    const float a = static_cast<float>(deg) * rt::mathf::kDeg2Rad;
    const rt::Vector3 d{2.5f * std::sin(a), 0, 2.5f * std::cos(a)};
    const rt::Quaternion level = rt::Quaternion::LookRotation(d),
                         tilted = rt::Quaternion::LookRotation(d + rt::Vector3{0, 1e-4f, 0});
    SCOPED_TRACE(deg);
    EXPECT_NEAR(level.x, tilted.x, 1e-3f);
    EXPECT_NEAR(level.y, tilted.y, 1e-3f);
    EXPECT_NEAR(level.z, tilted.z, 1e-3f);
    EXPECT_NEAR(level.w, tilted.w, 1e-3f);
  }
}

TEST(Math, SlerpTakesTheShortArcAndClampsItsFactor) {
  // From 10 to 350 the short way is 20 degrees through 0, with its middle at 0. The long way round
  // would give 180.
  rt::Quaternion a = rt::Quaternion::Euler(0, 10, 0), b = rt::Quaternion::Euler(0, 350, 0);
  EXPECT_NEAR(rt::Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 0.0f, 1e-2f);
  EXPECT_NEAR(rt::Quaternion::Angle(rt::Quaternion::Slerp(a, b, 2.0f), b), 0.0f, 1e-2f);
  EXPECT_NEAR(rt::Quaternion::Angle(rt::Quaternion::Slerp(a, b, -1.0f), a), 0.0f, 1e-2f);
  // Rotations given at another length still blend to a unit one.
  const rt::Quaternion twice{2 * a.x, 2 * a.y, 2 * a.z, 2 * a.w}, half{b.x / 2, b.y / 2, b.z / 2, b.w / 2};
  const rt::Quaternion s = rt::Quaternion::Slerp(twice, half, 0.25f);
  EXPECT_NEAR(s.x * s.x + s.y * s.y + s.z * s.z + s.w * s.w, 1.0f, 1e-6f);
}

TEST(Math, SlerpFollowsTheArcClosely) {
  // Against the arc worked out in double precision, from turns far shorter than a creature's
  // per-frame turn to nearly a half turn.
  for (double degrees : {0.02, 0.3, 2.0, 15.0, 60.0, 120.0, 179.0}) {
    for (double t : {0.05, 0.5, 0.9}) {
      const double half = degrees * 3.14159265358979323846 / 360.0;
      rt::Quaternion a = rt::Quaternion::Euler(0, 30, 0);
      rt::Quaternion b =
          a * rt::Quaternion{0, static_cast<float>(std::sin(half)), 0, static_cast<float>(std::cos(half))};
      rt::Quaternion s = rt::Quaternion::Slerp(a, b, static_cast<float>(t));
      rt::Quaternion want =
          a * rt::Quaternion{0, static_cast<float>(std::sin(t * half)), 0, static_cast<float>(std::cos(t * half))};
      EXPECT_NEAR(s.y, want.y, 2e-6f) << degrees << " degrees, t " << t;
      EXPECT_NEAR(s.w, want.w, 2e-6f) << degrees << " degrees, t " << t;
    }
  }
}

// The branch-free forms against the plain ones they stand for, bit for bit, over the values a
// branch or a multiply treats specially: signed zeros, the smallest subnormal, the largest
// finite, infinities and NaNs (a quiet one and one with a payload).
const std::vector<float>& SpecialFloats() {
  static const std::vector<float> values = {0.0f,
                                            -0.0f,
                                            1.0f,
                                            -2.5f,
                                            1e-45f,
                                            -1e-45f,
                                            std::numeric_limits<float>::max(),
                                            std::numeric_limits<float>::lowest(),
                                            std::numeric_limits<float>::infinity(),
                                            -std::numeric_limits<float>::infinity(),
                                            std::numeric_limits<float>::quiet_NaN(),
                                            std::bit_cast<float>(0xffa00001u)};
  return values;
}
std::uint32_t Bits(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(MathBits, SelectIsTheConditionalBitForBit) {
  for (float a : SpecialFloats())
    for (float b : SpecialFloats())
      for (bool pick : {false, true}) {
        SCOPED_TRACE(testing::Message() << std::hex << "a " << Bits(a) << " b " << Bits(b) << " pick " << pick);
        EXPECT_EQ(Bits(rt::mathf::Select(pick, a, b)), Bits(pick ? a : b));
      }
}

TEST(MathBits, NegateIfIsTheNegationBitForBit) {
  for (float v : SpecialFloats())
    for (bool negate : {false, true}) {
      SCOPED_TRACE(testing::Message() << std::hex << "v " << Bits(v) << " negate " << negate);
      EXPECT_EQ(Bits(rt::mathf::NegateIf(negate, v)), Bits(negate ? -v : v));
    }
  // What slerp relies on: the flipped rotation is the same rotation, -0 and all.
  EXPECT_TRUE(std::signbit(rt::mathf::NegateIf(true, 0.0f)));
  EXPECT_FALSE(std::signbit(rt::mathf::NegateIf(true, -0.0f)));
}

// Slerp as written out plainly: the short way by multiplying by -1, and the blend normalised
// with a square root and a division.
rt::Quaternion PlainSlerp(rt::Quaternion a, rt::Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  if (dot < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  double wa = 1 - t, wb = t;
  if (dot < 1 - std::numeric_limits<float>::epsilon()) {
    const double angle = std::acos(dot), s = std::sin(angle);
    wa = std::sin((1 - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  const double q[4] = {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  const double len = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
  return {float(q[0] / len), float(q[1] / len), float(q[2] / len), float(q[3] / len)};
}

TEST(MathBits, SlerpsNewtonRenormalisationMatchesTheFullOne) {
  // Random unit rotations, then the same at lengths just inside the Newton step's reach
  // (|1 - n²| < 1e-4) and outside it, where the blend is normalised in full.
  rt::Random::Seed(7);
  auto random = [] {
    rt::Quaternion q{rt::Random::Range(-1.0f, 1.0f), rt::Random::Range(-1.0f, 1.0f), rt::Random::Range(-1.0f, 1.0f),
                     rt::Random::Range(-1.0f, 1.0f)};
    return q.normalized();
  };
  for (float scale : {1.0f, 1.0f + 4.9e-5f, 1.0f - 4.9e-5f, 1.001f, 0.5f}) {
    for (int i = 0; i < 400; ++i) {
      const rt::Quaternion u = random(), v = random();
      const rt::Quaternion a{u.x * scale, u.y * scale, u.z * scale, u.w * scale};
      for (float t : {0.0f, 0.02f, 0.5f, 0.97f, 1.0f}) {
        const rt::Quaternion s = rt::Quaternion::Slerp(a, v, t), want = PlainSlerp(a, v, t);
        SCOPED_TRACE(testing::Message() << "scale " << scale << " case " << i << " t " << t);
        EXPECT_NEAR(s.x, want.x, 4e-6f);
        EXPECT_NEAR(s.y, want.y, 4e-6f);
        EXPECT_NEAR(s.z, want.z, 4e-6f);
        EXPECT_NEAR(s.w, want.w, 4e-6f);
        const double n = std::sqrt(double(s.x) * s.x + double(s.y) * s.y + double(s.z) * s.z + double(s.w) * s.w);
        EXPECT_NEAR(n, 1.0, 3e-7);
      }
    }
  }
  // A NaN rotation comes out NaN, as the full normalisation gives it, not a made-up unit one.
  const rt::Quaternion bad{std::numeric_limits<float>::quiet_NaN(), 0, 0, 1};
  const rt::Quaternion s = rt::Quaternion::Slerp(bad, rt::Quaternion::identity(), 0.5f);
  EXPECT_TRUE(std::isnan(s.x) && std::isnan(s.w));
}

// gameover and health start at values other than zero, so a reset that merely cleared them would
// be noticed.
struct Hunt {
  static inline bool gameover = true;
  static inline int killed = 0;
  static inline float health = 100;
  static inline std::string hint;
};
DINO_STATIC(Hunt, gameover)
DINO_STATIC(Hunt, killed)
DINO_STATIC(Hunt, health)
DINO_STATIC(Hunt, hint)

TEST(Statics, ReadSetByNameCheckTypesAndResetToProcessStartValues) {
  std::string v, err;
  ASSERT_TRUE(rt::Statics::Set("Hunt.killed", "3", &err));
  ASSERT_TRUE(rt::Statics::Set("Hunt.gameover", "false", &err));
  ASSERT_TRUE(rt::Statics::Set("Hunt.hint", "Hunt Two", &err));
  EXPECT_EQ(Hunt::killed, 3);
  EXPECT_FALSE(Hunt::gameover);
  EXPECT_TRUE(rt::Statics::Get("Hunt.hint", &v));
  EXPECT_EQ(v, "Hunt Two");
  // The text must fit the type as a whole: "2.5" is refused, not cut down to 2.
  EXPECT_FALSE(rt::Statics::Set("Hunt.killed", "2.5", &err));
  EXPECT_EQ(err, "static Hunt.killed is int, got \"2.5\"");
  EXPECT_FALSE(rt::Statics::Set("Hunt.nothing", "1", &err));
  // Written directly, not through Set, and ResetAll must still bring it back to 100.
  Hunt::health = -0.1f;
  rt::Statics::ResetAll();
  EXPECT_EQ(Hunt::killed, 0);
  EXPECT_TRUE(Hunt::gameover);
  EXPECT_EQ(Hunt::health, 100.0f);
  EXPECT_EQ(Hunt::hint, "");
}

TEST(Random, SameSeedSameSequenceAndBoundsHold) {
  rt::Random::Seed(0);
  std::vector<int> a;
  // The int form leaves out its upper bound, giving 0 to 4 here, while the float form below may
  // return both ends.
  for (int i = 0; i < 50; ++i) a.push_back(rt::Random::Range(0, 5));
  rt::Random::Seed(0);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(rt::Random::Range(0, 5), a[i]);
  for (int v : a) EXPECT_TRUE(v >= 0 && v < 5);
  // An empty range returns its lower bound.
  EXPECT_EQ(rt::Random::Range(3, 3), 3);
  for (int i = 0; i < 100; ++i) {
    float f = rt::Random::Range(-2.0f, 2.0f);
    EXPECT_TRUE(f >= -2.0f && f <= 2.0f);
  }
}

}  // namespace
