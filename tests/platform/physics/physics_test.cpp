// The physics world: ray casts through zones, switched-off colliders, bodies, contacts and
// the character mover, each in a small world built by code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace {

using rt::Vector3;

// Records what its object touched, as the game's bullet removers need to know.
class ContactProbe : public rt::Behaviour, public rt::CollisionListener {
 public:
  std::vector<std::string> entered, exited, triggered;
  std::vector<rt::Collision> collisions;
  bool destroyBullets = false;
  void OnCollisionEnter(const rt::Collision& c) override {
    entered.push_back(c.gameObject->name());
    collisions.push_back(c);
  }
  void OnCollisionExit(const rt::Collision& c) override { exited.push_back(c.gameObject->name()); }
  void OnTriggerEnter(rt::Collider& other) override {
    triggered.push_back(other.gameObject().name());
    if (destroyBullets && other.gameObject().CompareTag("Bullet")) rt::Destroy(&other.gameObject());
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    rt::GameHost::InstallServices(engine);
    world = engine.GetService<rt::PhysicsWorld>();
    ASSERT_NE(world, nullptr);
  }
  rt::Object* Make(const std::string& name, Vector3 pos, rt::Object* parent = nullptr) {
    rt::Object* o = engine.CreateObject(name, parent);
    o->transform().SetPosition(pos);
    return o;
  }
  rt::BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size) {
    auto* b = Make(name, pos)->AddComponent<rt::BoxCollider>();
    b->size = size;
    return b;
  }
  rt::SphereCollider* Sphere(const std::string& name, Vector3 pos, float radius) {
    auto* s = Make(name, pos)->AddComponent<rt::SphereCollider>();
    s->radius = radius;
    return s;
  }
  bool StruckAlongX(const std::string& name) {
    for (const auto& h : world->RaycastAll(Vector3{-100, 0, 0}, Vector3{100, 0, 0}))
      if (h.object->name() == name) return true;
    return false;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(rt::Engine::kFixedStep);
  }
  rt::Engine engine;
  rt::PhysicsWorld* world = nullptr;
};

TEST_F(PhysicsTest, ASegmentThroughHeadAndBodyReturnsBothNearestFirst) {
  // A creature seen from the side: head zone in front, body zone behind it, on one line.
  auto* body = Box("Body", {12, 0, 0}, {2, 1, 1});
  auto* head = Sphere("Head", {10, 0, 0}, 0.4f);
  Box("Aside", {11, 5, 0}, {1, 1, 1});

  auto hits = world->RaycastAll(Vector3{0, 0, 0}, Vector3{100, 0, 0});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider, head);
  EXPECT_EQ(hits[0].object, &head->gameObject());
  EXPECT_NEAR(hits[0].distance, 9.6f, 1e-3f);
  EXPECT_NEAR(hits[0].point.x, 9.6f, 1e-3f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-3f);
  EXPECT_EQ(hits[1].collider, body);
  EXPECT_NEAR(hits[1].distance, 11.0f, 1e-3f);

  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 0, 0}, {3, 0, 0}, 100, &hit));  // direction need not be unit length
  EXPECT_EQ(hit.collider, head);
  EXPECT_FALSE(world->Raycast({0, 0, 0}, {1, 0, 0}, 9.5f, &hit));  // stops short of the head
  EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 0}, 100, &hit));
  // The segment form ends where it is told to.
  EXPECT_EQ(world->RaycastAll(Vector3{0, 0, 0}, Vector3{10.5f, 0, 0}).size(), 1u);
}

// Effects at a strike (dust, blood) are raised along the normal: it faces back along the ray
// on every face of a box, as on spheres.
TEST_F(PhysicsTest, BoxHitNormalsFaceTheRay) {
  Box("Crate", {0, 0, 0}, {2, 2, 2});
  const Vector3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3 way : ways) {
    const auto hits = world->RaycastAll(way * -10.0f, way * 10.0f);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_NEAR(rt::Vector3::Dot(hits[0].normal, way), -1.0f, 1e-4f) << way.x << " " << way.y << " " << way.z;
  }
}

TEST_F(PhysicsTest, SwitchedOffCollidersAreNeverStruck) {
  auto* disabled = Box("Disabled", {5, 0, 0}, {1, 1, 1});
  rt::Object* parent = Make("Parent", {0, 0, 0});
  auto* child = Make("Child", {8, 0, 0}, parent)->AddComponent<rt::BoxCollider>();
  Box("Inactive", {11, 0, 0}, {1, 1, 1});
  ASSERT_TRUE(StruckAlongX("Disabled") && StruckAlongX("Child") && StruckAlongX("Inactive"));

  disabled->SetEnabled(false);
  parent->SetActive(false);  // its child's collider goes with it
  engine.Find("Inactive")->SetActive(false);
  EXPECT_TRUE(world->RaycastAll(Vector3{-100, 0, 0}, Vector3{100, 0, 0}).empty());
  EXPECT_EQ(world->colliderCount(), 0u);

  // Switched on again, they are struck again; destroyed, never more.
  disabled->SetEnabled(true);
  parent->SetActive(true);
  EXPECT_TRUE(StruckAlongX("Disabled"));
  EXPECT_TRUE(StruckAlongX("Child"));
  rt::Destroy(&child->gameObject());
  engine.Frame(0.016f);
  EXPECT_FALSE(StruckAlongX("Child"));
  EXPECT_EQ(world->colliderCount(), 1u);
}

TEST_F(PhysicsTest, CollidersFollowTheirObjectsWorldTransformAndFields) {
  rt::Object* rig = Make("Rig", {0, 0, 0});
  rt::Object* part = Make("Part", {0, 0, 0}, rig);
  auto* sphere = part->AddComponent<rt::SphereCollider>();
  sphere->radius = 1;
  sphere->center = {0, 0, 2};  // in the part's own axes

  struct Case {
    Vector3 rigPos;
    float rigYaw;
    Vector3 rigScale;
    float expectX;  // where a ray along +x at the centre's height and depth first meets it
  } cases[] = {
      {{0, 0, 0}, 0, {1, 1, 1}, -1},
      {{10, 0, 0}, 0, {1, 1, 1}, 9},
      {{0, 0, 0}, 90, {1, 1, 1}, 1},  // turned: the centre's offset now points along +x
      {{0, 0, 0}, 0, {2, 2, 2}, -2},  // scaled: radius 2, centre at z 4
  };
  for (const Case& c : cases) {
    rig->transform().SetPosition(c.rigPos);
    rig->transform().SetRotation(rt::Quaternion::Euler(0, c.rigYaw, 0));
    rig->transform().SetLocalScale(c.rigScale);
    Vector3 centre = sphere->transform().TransformPoint(sphere->center);
    rt::RaycastHit hit;
    ASSERT_TRUE(world->Raycast({-100, centre.y, centre.z}, {1, 0, 0}, 200, &hit)) << c.rigYaw;
    EXPECT_NEAR(hit.point.x, c.expectX, 1e-3f) << "yaw " << c.rigYaw << " scale " << c.rigScale.x;
  }
  // A field changed by code takes effect, as does a box sized right after it was added.
  sphere->radius = 3;
  world->SyncTransforms();
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({-100, 0, 4}, {1, 0, 0}, 200, &hit));
  EXPECT_NEAR(hit.point.x, -6, 1e-3f);
  auto* wall = Make("Wall", {50, 0, 0})->AddComponent<rt::BoxCollider>();
  wall->size = {4, 40, 40};
  ASSERT_TRUE(world->Raycast({30, 10, 10}, {1, 0, 0}, 100, &hit));
  EXPECT_NEAR(hit.point.x, 48, 1e-3f);
}

TEST_F(PhysicsTest, CapsulesLieAlongTheirDirection) {
  auto* cap = Make("Log", {0, 0, 0})->AddComponent<rt::CapsuleCollider>();
  cap->radius = 0.5f;
  cap->height = 6;
  cap->direction = 0;  // along x: ends at x = +-3
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({-10, 0, 0}, {1, 0, 0}, 20, &hit));
  EXPECT_NEAR(hit.point.x, -3, 1e-3f);
  ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderDoesNotStrikeIt) {
  // A shot fired from inside the shooter's own capsule, box or sphere passes out of it.
  auto* cap = Make("Shooter", {0, 0, 0})->AddComponent<rt::CapsuleCollider>();
  Box("Crate", {0.2f, 0, 0}, {1, 1, 1});
  Sphere("Ball", {-0.2f, 0, 0}, 0.6f);
  Box("Target", {20, 0, 0}, {1, 1, 1});
  auto hits = world->RaycastAll(Vector3{0, 0.3f, 0}, Vector3{30, 0.3f, 0});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].object->name(), "Target");
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 0.3f, 0}, {1, 0, 0}, 30, &hit));
  EXPECT_EQ(hit.object->name(), "Target");
  // From outside, the same capsule is struck on its round end.
  ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, 10, &hit));
  EXPECT_EQ(hit.collider, cap);
  EXPECT_NEAR(hit.point.y, 1, 1e-4f);
}

TEST_F(PhysicsTest, TriggersAreStruckUnlessTheQueryIgnoresThem) {
  auto* zone = Box("Zone", {5, 0, 0}, {1, 1, 1});
  zone->isTrigger = true;
  Box("Wall", {9, 0, 0}, {1, 1, 1});
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 0, 0}, {1, 0, 0}, 100, &hit));
  EXPECT_EQ(hit.object->name(), "Zone");
  ASSERT_TRUE(world->Raycast({0, 0, 0}, {1, 0, 0}, 100, &hit, rt::TriggerHits::Ignore));
  EXPECT_EQ(hit.object->name(), "Wall");
  EXPECT_EQ(world->RaycastAll(Vector3{0, 0, 0}, Vector3{20, 0, 0}, rt::TriggerHits::Ignore).size(), 1u);
}

TEST_F(PhysicsTest, ImpulseAndVelocityChangeActAtOnceForcesOverAStep) {
  rt::Object* o = Make("Crate", {0, 10, 0});
  o->AddComponent<rt::BoxCollider>();
  auto* rb = o->AddComponent<rt::Rigidbody>();
  rb->mass = 2;
  rb->useGravity = false;

  rb->AddForce({4, 0, 0}, rt::ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5f);  // impulse / mass, before any step
  rb->AddForce({0, 0, 1}, rt::ForceMode::VelocityChange);
  EXPECT_NEAR(rb->velocity().z, 1, 1e-5f);
  rb->AddForce({0, 10, 0}, rt::ForceMode::Force);
  EXPECT_NEAR(rb->velocity().y, 0, 1e-5f);  // a force waits for the step
  Steps(1);
  EXPECT_NEAR(rb->velocity().y, 10.0f / 2 * rt::Engine::kFixedStep, 1e-4f);
  // The step moved the object by the velocity it had.
  EXPECT_NEAR(o->transform().position().x, 2 * rt::Engine::kFixedStep, 1e-4f);
  Steps(1);
  EXPECT_NEAR(rb->velocity().y, 0.1f, 1e-4f);  // the force lasted one step only

  // A kinematic body is not pushed.
  rb->isKinematic = true;
  world->SyncTransforms();
  rb->AddForce({100, 0, 0}, rt::ForceMode::Impulse);
  Vector3 before = o->transform().position();
  Steps(5);
  EXPECT_EQ(o->transform().position(), before);
}

TEST_F(PhysicsTest, GravityPullsDynamicBodiesOnly) {
  rt::Object* falling = Make("Falling", {0, 100, 0});
  falling->AddComponent<rt::SphereCollider>();
  auto* fallingBody = falling->AddComponent<rt::Rigidbody>();
  rt::Object* floating = Make("Floating", {10, 100, 0});
  floating->AddComponent<rt::SphereCollider>();
  floating->AddComponent<rt::Rigidbody>()->useGravity = false;
  rt::Object* carried = Make("Carried", {20, 100, 0});
  carried->AddComponent<rt::SphereCollider>();
  carried->AddComponent<rt::Rigidbody>()->isKinematic = true;

  Steps(50);  // one second
  EXPECT_NEAR(fallingBody->velocity().y, -9.81f, 1e-3f);
  float y = falling->transform().position().y;
  EXPECT_LT(y, 100 - 4.8f);
  EXPECT_GT(y, 100 - 5.1f);
  EXPECT_EQ(floating->transform().position().y, 100);
  EXPECT_EQ(carried->transform().position().y, 100);
  // Its collider went with it: a ray finds it where it fell to.
  rt::RaycastHit hit;
  ASSERT_TRUE(world->Raycast({0, 200, 0}, {0, -1, 0}, 300, &hit));
  EXPECT_EQ(hit.object, falling);
  EXPECT_NEAR(hit.point.y, y + 0.5f, 1e-3f);
  // No steps at time scale 0.
  engine.SetTimeScale(0);
  Steps(10);
  EXPECT_EQ(falling->transform().position().y, y);
}

TEST_F(PhysicsTest, ABodyMovedByCodeIsTeleportedAndKeepsFalling) {
  rt::Object* o = Make("Rock", {0, 50, 0});
  o->AddComponent<rt::SphereCollider>();
  auto* rb = o->AddComponent<rt::Rigidbody>();
  Steps(10);
  o->transform().SetPosition({5, 80, 0});
  Steps(1);
  EXPECT_NEAR(o->transform().position().x, 5, 1e-4f);
  EXPECT_LT(o->transform().position().y, 80);
  EXPECT_GT(o->transform().position().y, 79);
  EXPECT_LT(rb->velocity().y, -2);  // the fall's speed is kept
}

TEST_F(PhysicsTest, ContactsTellBothObjectsWhatTheyTouched) {
  rt::Object* ground = Make("Ground", {0, -0.5f, 0});
  ground->AddComponent<rt::BoxCollider>()->size = {20, 1, 20};
  auto* groundProbe = ground->AddComponent<ContactProbe>();
  rt::Object* crate = Make("Crate", {0, 2, 0});
  crate->AddComponent<rt::BoxCollider>();
  crate->AddComponent<rt::Rigidbody>();
  auto* crateProbe = crate->AddComponent<ContactProbe>();

  Steps(60);
  ASSERT_EQ(groundProbe->entered, std::vector<std::string>{"Crate"});
  ASSERT_EQ(crateProbe->entered, std::vector<std::string>{"Ground"});
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);  // resting on the ground
  const rt::Collision& c = crateProbe->collisions[0];
  EXPECT_EQ(c.collider, ground->GetComponent<rt::BoxCollider>());
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_GT(c.normal.y, 0.9f);            // from the ground towards the crate
  EXPECT_GT(c.relativeVelocity.y, 1.0f);  // the ground met it coming up at it
  EXPECT_LT(groundProbe->collisions[0].normal.y, -0.9f);

  // Lifted away, both hear that it ended.
  crate->transform().SetPosition({0, 10, 0});
  Steps(2);
  EXPECT_EQ(groundProbe->exited, std::vector<std::string>{"Crate"});
  EXPECT_EQ(crateProbe->exited, std::vector<std::string>{"Ground"});
}

TEST_F(PhysicsTest, ABulletEnteringARemoverTriggerIsReportedAndRemoved) {
  rt::Object* remover = Make("Rock", {5, 0, 0});
  remover->AddComponent<rt::BoxCollider>()->size = {1, 4, 4};
  remover->AddComponent<ContactProbe>()->destroyBullets = true;
  remover->GetComponent<rt::BoxCollider>()->isTrigger = true;

  rt::Object* bullet = Make("Bullet", {0, 0, 0});
  bullet->SetTag("Bullet");
  bullet->AddComponent<rt::SphereCollider>()->radius = 0.05f;
  bullet->AddComponent<rt::Rigidbody>()->isKinematic = true;  // moved by its own code
  auto* bulletProbe = bullet->AddComponent<ContactProbe>();

  unsigned long long id = bullet->id();
  for (int i = 0; i < 20 && engine.FindById(id); ++i) {
    bullet->transform().Translate({0.5f, 0, 0});
    engine.Frame(rt::Engine::kFixedStep);
  }
  EXPECT_EQ(engine.FindById(id), nullptr);
  EXPECT_EQ(remover->GetComponent<ContactProbe>()->triggered, std::vector<std::string>{"Bullet"});
  (void)bulletProbe;  // freed with its object
  EXPECT_EQ(world->colliderCount(), 1u);
}

TEST_F(PhysicsTest, StaticCollidersNeverReportEachOther) {
  Box("A", {0, 0, 0}, {2, 2, 2})->gameObject().AddComponent<ContactProbe>();
  Box("B", {1, 0, 0}, {2, 2, 2});  // overlapping, both without bodies
  Steps(5);
  EXPECT_TRUE(engine.Find("A")->GetComponent<ContactProbe>()->entered.empty());
}

class MoverTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    player = Make("Player", {0, 1 + 0.05f, 0});  // capsule 2 high, its centre at the origin
    mover = player->AddComponent<rt::CharacterMover>();
    // Colliders on the mover's own object are never in its way.
    player->AddComponent<rt::CapsuleCollider>();
  }
  // Walks as the rig does: horizontal speed plus a fall that grows while airborne.
  void Walk(Vector3 velocity, int frames, float dt = 1.0f / 60) {
    float vy = 0;
    for (int i = 0; i < frames; ++i) {
      if (!mover->isGrounded()) vy -= 20 * dt;
      mover->Move(Vector3{velocity.x, vy, velocity.z} * dt);
    }
  }
  rt::Object* player = nullptr;
  rt::CharacterMover* mover = nullptr;
};

TEST_F(MoverTest, StaysOnFlatGround) {
  Walk({0, 0, 0}, 30);
  EXPECT_TRUE(mover->isGrounded());
  float y = player->transform().position().y;
  EXPECT_NEAR(y, 1, 0.06f);
  Walk({3, 0, 4}, 120);
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_NEAR(player->transform().position().y, y, 1e-3f);
  EXPECT_NEAR(player->transform().position().x, 6, 0.01f);
  EXPECT_NEAR(player->transform().position().z, 8, 0.01f);
}

TEST_F(MoverTest, SlidesAlongAWallWithoutPassingIt) {
  Box("Wall", {3, 2, 0}, {1, 4, 40});  // its near face at x = 2.5
  Walk({0, 0, 0}, 10);
  Walk({5, 0, 5}, 120);  // into the wall at 45 degrees
  Vector3 p = player->transform().position();
  EXPECT_LE(p.x, 2.5f - 0.5f + 1e-3f);
  EXPECT_GT(p.x, 2.5f - 0.5f - 0.1f);
  EXPECT_NEAR(p.z, 10, 0.05f);  // the wall does not slow the move along it
  EXPECT_TRUE(mover->collisionFlags() & rt::kCollidedSides);
  EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, ClimbsLowLedgesAndStopsAtHighOnes) {
  Box("Kerb", {3, 0.1f, 0}, {2, 0.2f, 4});  // top at 0.2: under the step offset
  Box("Crate", {3, 0.5f, 8}, {2, 1, 4});    // top at 1.0: too high
  Walk({0, 0, 0}, 10);
  Walk({3, 0, 0}, 60);
  EXPECT_NEAR(player->transform().position().x, 3, 0.05f);
  EXPECT_NEAR(player->transform().position().y, 1.2f, 0.06f);

  player->transform().SetPosition({0, 1.05f, 8});
  Walk({0, 0, 0}, 10);
  Walk({3, 0, 0}, 60);
  EXPECT_LT(player->transform().position().x, 2 - 0.5f + 1e-3f);
}

TEST_F(MoverTest, FallsWhenWalkingOffAnEdgeAndLandsLower) {
  Box("Pit", {0, -20, 75}, {20, 1, 30});  // a lower floor beyond the ground's edge
  player->transform().SetPosition({0, 1.05f, 49});
  Walk({0, 0, 0}, 5);
  Walk({0, 0, 10}, 30);
  EXPECT_FALSE(mover->isGrounded());
  Walk({0, 0, 10}, 120);
  EXPECT_TRUE(mover->isGrounded());
  EXPECT_NEAR(player->transform().position().y, -19.5f + 1, 0.06f);
}

}  // namespace
