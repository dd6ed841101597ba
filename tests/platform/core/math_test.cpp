// Rotations and vectors: the conventions game code relies on (y up, z forward, degrees).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/statics.h"
#include "platform/core/random.h"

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

// Negative angles come back with 360 added, so -30 reads as 330, while 359.5 stays as it is and
// does not become -0.5.
TEST(Math, EulerAnglesReadBackInZeroTo360) {
  struct Case { rt::Vector3 in, out; };
  for (const Case& c : {Case{{0, 0, -30}, {0, 0, 330}}, Case{{10, 200, 45}, {10, 200, 45}},
                        Case{{-20, -90, 0}, {340, 270, 0}}, Case{{0, 0, 359.5f}, {0, 0, 359.5f}}}) {
    ExpectNear(rt::Quaternion::Euler(c.in).eulerAngles(), c.out, 1e-2f);
  }
}

TEST(Math, LookRotationLooksAlongTheDirectionWithWorldUp) {
  // The last direction is almost straight up, where world up says little about the roll.
  for (rt::Vector3 d : {rt::Vector3{1, 0, 0}, rt::Vector3{0, 0, -1}, rt::Vector3{3, 1, 4}, rt::Vector3{0, 5, 0.001f}}) {
    rt::Quaternion q = rt::Quaternion::LookRotation(d);
    ExpectNear(q * rt::Vector3::forward(), d.normalized(), 1e-3f);
    // The result must not be upside down. The small allowance is for the steep direction, whose up
    // vector lies almost level, with y near 0.0002.
    EXPECT_GE((q * rt::Vector3::up()).y, -1e-4f);
  }
  // A zero vector has no direction to look along, so the result is the identity and not a division
  // by zero length.
  EXPECT_EQ(rt::Quaternion::LookRotation({0, 0, 0}), rt::Quaternion::identity());
  // Level directions all round: the same quaternion, sign included, as a direction tilted a
  // hair off level (which takes the general way).
  for (int deg = 0; deg < 360; deg += 15) {
    const float a = static_cast<float>(deg) * rt::mathf::kDeg2Rad;
    const rt::Vector3 d{2.5f * std::sin(a), 0, 2.5f * std::cos(a)};
    // A tilt of 1e-4 on a length of 2.5 is about 4e-5 radians, far inside the tolerance of 1e-3.
    const rt::Quaternion level = rt::Quaternion::LookRotation(d), tilted = rt::Quaternion::LookRotation(d + rt::Vector3{0, 1e-4f, 0});
    SCOPED_TRACE(deg);
    // Compared part by part because q and -q are the same rotation: an angle between them would
    // not show a flipped sign.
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
      // A quaternion holds the sine and cosine of half its angle, hence 360 and not 180: 120
      // degrees gives about 1.047 radians, which is 60 degrees.
      const double half = degrees * 3.14159265358979323846 / 360.0;
      rt::Quaternion a = rt::Quaternion::Euler(0, 30, 0);
      rt::Quaternion b = a * rt::Quaternion{0, static_cast<float>(std::sin(half)), 0, static_cast<float>(std::cos(half))};
      rt::Quaternion s = rt::Quaternion::Slerp(a, b, static_cast<float>(t));
      // The exact answer is the same turn scaled by t: half of a 120 degree turn is 60 degrees.
      rt::Quaternion want = a * rt::Quaternion{0, static_cast<float>(std::sin(t * half)), 0,
                                               static_cast<float>(std::cos(t * half))};
      // The turns are all about y, so only y and w carry the rotation.
      EXPECT_NEAR(s.y, want.y, 2e-6f) << degrees << " degrees, t " << t;
      EXPECT_NEAR(s.w, want.w, 2e-6f) << degrees << " degrees, t " << t;
    }
  }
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
