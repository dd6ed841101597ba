// Damage and death: the dead-body swap of Status, and the bullet removers.
#include <gtest/gtest.h>

#include "hunt/props/bullet_hit.h"
#include "hunt/props/bulletdestroy.h"
#include "hunt/props/status.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/kit/action_camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"

namespace {

using rt::Vector3;

// Gives each test its own engine and preference store, and builds the scene the damage tests
// share: a living creature whose Status refers to an inactive template of its dead body. A test
// steps the engine with Frames, hurts the creature, then asks DeadBody whether an active copy of
// the template has appeared.
class StatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Statics::ResetAll();
    rt::Prefs::SetStore(&prefs);
    rt::GameHost::InstallServices(engine);
  }
  // The global Prefs keeps a pointer to this fixture's store, so it is cleared before the member
  // goes away with the fixture.
  void TearDown() override { rt::Prefs::SetStore(nullptr); }
  // Steps of 0.02 s, so 50 frames make one second of game time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 50);
  }
  // A creature (Root with Spine and Tail) and a template of its dead body: Root with a body,
  // Spine, and a Horn the living creature lacks.
  Status* Creature(bool withTemplate = true) {
    rt::Object* c = engine.CreateObject("Stag");
    // Offset, turned and tilted on purpose: a dead body left in its template's pose could not
    // match by chance.
    c->transform().SetPosition({10, 0, 20});
    c->transform().SetRotation(rt::Quaternion::Euler(0, 90, 0));
    rt::Object* root = engine.CreateObject("Root", c);
    root->transform().SetLocalPosition({0, 1, 0});
    rt::Object* spine = engine.CreateObject("Spine", root);
    spine->transform().SetLocalPosition({0, 0.5f, 0.3f});
    spine->transform().SetLocalRotation(rt::Quaternion::Euler(20, 0, 0));
    auto* s = c->AddComponent<Status>();
    if (!withTemplate) return s;
    rt::Object* dead = engine.CreateObject("StagDead");
    rt::Object* droot = engine.CreateObject("Root", dead);
    droot->AddComponent<rt::SphereCollider>();
    auto* rb = droot->AddComponent<rt::Rigidbody>();
    // Mass 2 makes an impulse distinguishable from a plain velocity, and without gravity the push
    // alone sets the speed.
    rb->mass = 2;
    rb->useGravity = false;
    engine.CreateObject("Spine", droot);
    rt::Object* horn = engine.CreateObject("Horn", droot);
    horn->transform().SetLocalPosition({0, 0.2f, 0.9f});
    // Inactive, so that DeadBody passes over the template and finds only a live copy.
    dead->SetActive(false);
    s->deadbody.push_back(dead);
    return s;
  }
  rt::Object* DeadBody() {
    for (rt::Object* o : engine.AllObjects(false))
      if (o->name() == "StagDead" && o->parent() == nullptr) return o;
    return nullptr;
  }

  rt::MemoryPrefStore prefs;
  rt::Engine engine;
};

TEST_F(StatusTest, DeadOutsideTheListDoesNothing) {
  // The list holds one entry, so only 0 is valid: -1 lies before it, 1 just past the end, 5 well
  // beyond.
  for (int index : {-1, 1, 5}) {
    Status* s = Creature();
    Frames(1);
    s->Dead(index);
    Frames(1);
    EXPECT_FALSE(s->gameObject().destroyed()) << index;
    EXPECT_EQ(DeadBody(), nullptr) << index;
    engine.Destroy(&s->gameObject());
    // The template is no child of the creature, so it has to be destroyed separately before the
    // next pass builds another.
    engine.Destroy(s->deadbody[0]);
    Frames(1);
  }
  Status* empty = Creature(false);
  Frames(1);
  // With an empty list no index is valid, so even a fatal hit leaves the creature in place. Health
  // is not clamped at zero: 100 - 500 = -400.
  empty->ApplyDamage(500, {});
  Frames(1);
  EXPECT_FALSE(empty->gameObject().destroyed());
  EXPECT_EQ(empty->hp, -400);
}

TEST_F(StatusTest, DeathSwapsToAPosedDeadBodyPushedAtItsRootAndWatchedByTheCamera) {
  auto* cam = engine.CreateObject("ActionCamera")->AddComponent<AS_ActionCamera>();
  Status* s = Creature();
  cam->ObjectTargetRoot = &s->gameObject();
  Frames(1);
  s->ApplyDamage(60, {0, 0, 4}, 0);
  EXPECT_EQ(DeadBody(), nullptr);  // 40 left
  // Health reaching exactly 0 is already death, and the body is there at once, before another
  // frame runs.
  s->ApplyDamage(40, {0, 0, 6}, 0);
  rt::Object* body = DeadBody();
  ASSERT_NE(body, nullptr);
  // The test never assigns actioncam; Status has found the camera by itself.
  EXPECT_EQ(s->actioncam, cam);
  rt::Object* root = body->FindChild("Root");
  EXPECT_EQ(cam->ObjectTarget, root);  // the creature's part the camera follows
  // The pose of every part with a namesake; the horn keeps its template pose.
  EXPECT_LT(rt::Vector3::Distance(body->transform().position(), {10, 0, 20}), 1e-4f);
  rt::Object* spine = root->FindChild("Spine");
  // The creature can still be read here because it leaves the scene only with the next frame.
  rt::Transform& liveSpine = *s->transform().Find("Root/Spine");
  // Turned by 90 degrees, the spine's 0.3 forward points along x, which puts it at (10.3, 1.5,
  // 20).
  EXPECT_LT(Vector3::Distance(spine->transform().position(), liveSpine.position()), 1e-4f);
  EXPECT_LT(rt::Quaternion::Angle(spine->transform().rotation(), liveSpine.rotation()), 0.01f);
  EXPECT_LT(Vector3::Distance(root->FindChild("Horn")->transform().localPosition(), {0, 0.2f, 0.9f}), 1e-5f);
  // The push is an impulse: 6 over a mass of 2.
  EXPECT_LT(Vector3::Distance(root->GetComponent<rt::Rigidbody>()->velocity(), {0, 0, 3}), 1e-4f);
  Frames(1);
  EXPECT_EQ(engine.Find("Stag"), nullptr);
  ASSERT_NE(DeadBody(), nullptr);
  Frames(250);  // 5 s: the dead body goes
  EXPECT_EQ(DeadBody(), nullptr);
}

TEST_F(StatusTest, DeathWithoutAnActionCameraStillLeavesTheDeadBody) {
  Status* s = Creature();
  Frames(1);
  s->ApplyDamage(100, {});
  EXPECT_EQ(s->actioncam, nullptr);
  Frames(1);
  EXPECT_EQ(engine.Find("Stag"), nullptr);
  EXPECT_NE(DeadBody(), nullptr);
}

// Runs the same check for either remover: a bullet must both touch the wall and carry the Bullet
// tag to be removed.
template <class Remover>
void BulletsThatTouchAreRemoved(rt::Engine& engine) {
  rt::Object* wall = engine.CreateObject("Wall");
  // The wall reaches 2 units to each side of x = 0, so the objects at 0 and 1 overlap it and the
  // one at 10 does not.
  wall->AddComponent<rt::BoxCollider>()->size = {4, 4, 1};
  wall->AddComponent<Remover>();
  auto bullet = [&](const char* name, const char* tag, float x) {
    rt::Object* b = engine.CreateObject(name);
    b->SetTag(tag);
    b->transform().SetPosition({x, 0, 0});
    b->AddComponent<rt::SphereCollider>()->radius = 0.1f;
    // Kinematic, so neither gravity nor the overlap with the wall moves the object from where it
    // was put.
    b->AddComponent<rt::Rigidbody>()->isKinematic = true;
    return b;
  };
  bullet("Tagged", "Bullet", 0);
  // Touches the wall as well, so its survival shows that the tag decides.
  bullet("Stone", "Untagged", 1);
  bullet("Far", "Bullet", 10);
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 50);
  EXPECT_EQ(engine.Find("Tagged"), nullptr);
  EXPECT_NE(engine.Find("Stone"), nullptr);
  EXPECT_NE(engine.Find("Far"), nullptr);
}

TEST_F(StatusTest, BulletHitRemovesTouchingBullets) { BulletsThatTouchAreRemoved<BulletHit>(engine); }
TEST_F(StatusTest, BulletdestroyRemovesTouchingBullets) { BulletsThatTouchAreRemoved<Bulletdestroy>(engine); }

}  // namespace
