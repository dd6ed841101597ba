// The shooting kit: bullets and their strikes, rifles (bolt, reload, scope, sounds), the rifle
// handler's choice, the rifle profiles, the view motor and the touch areas.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/anim/clip_player.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/kit/action_camera.h"
#include "platform/kit/bullet.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/kit/hit_receiver.h"
#include "platform/kit/kit_service.h"
#include "platform/kit/rifle_profile.h"
#include "platform/kit/touch_screen_val.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"

namespace {

using rt::Vector3;

// A receiver that writes down every strike, in order, across all receivers of a test.
std::vector<std::string>* gStrikes = nullptr;
// Writes to the list gStrikes points at, which KitTest sets for the length of one test. It records
// object names, so boxes whose order matters need different names. The base class is still called,
// so the normal handling of a hit runs as well.
class Recorder : public AS_BulletHiter {
 public:
  void OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet) override {
    if (gStrikes) gStrikes->push_back(hit.object->name());
    lastBullet = bullet;
    AS_BulletHiter::OnHit(hit, bullet);
  }
  AS_Bullet* lastBullet = nullptr;
};

// Runs the kit on a real engine with the game's services and assets, but with preferences held in
// memory. Box, Fire and Rig build the scene, Frames lets time pass, and the outcome is read from
// the strike list, the miss counter, KitService or the components themselves. A rifle takes its
// choice and its sound switch from the preferences, so a test sets those before the step that
// reads them.
class KitTest : public ::testing::Test {
 protected:
  // Puts process-wide state back to a known start, since log, statics, random source and
  // preference store are shared by the tests. The assets directory is set before the services are
  // installed.
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    rt::Statics::ResetAll();
    rt::Random::Seed(0);
    rt::Prefs::SetStore(&prefs);
    engine.SetAssetsDir(std::string(DINO_SOURCE_DIR) + "/assets");
    rt::GameHost::InstallServices(engine);
    gStrikes = &strikes;
    misses = 0;
    AddMissCounterOnce();
  }
  // Both globals point at members of this fixture, which is destroyed after the test; left set,
  // they would dangle.
  void TearDown() override {
    gStrikes = nullptr;
    rt::Prefs::SetStore(nullptr);
  }
  // The hook belongs to the AS_Bullet class, not to an engine, and is not removed between tests.
  // Adding it in each SetUp would count a single miss several times.
  static void AddMissCounterOnce() {
    static bool added = false;
    if (!added)
      AS_Bullet::AddMissHook([](const rt::RaycastHit& h) {
        ++misses;
        lastMiss = h.point;
      });
    added = true;
  }
  // The position is the centre of the box, so one at z = 40 with a depth of 1 is struck from the
  // front at z = 39.5.
  rt::Object* Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
    rt::Object* o = engine.CreateObject(name);
    o->transform().SetPosition(pos);
    auto* b = o->AddComponent<rt::BoxCollider>();
    b->size = size;
    b->isTrigger = trigger;
    return o;
  }
  // Gravity is off unless asked for, so flights are straight and hit points can be worked out by
  // hand. The caller may still change the returned bullet, for instance its owner or range, before
  // the next frame moves it.
  AS_Bullet* Fire(Vector3 from, Vector3 dir, float speed, float gravityScale = 0) {
    rt::Object* o = engine.CreateObject("Bullet");
    o->SetTag("Bullet");
    auto* b = o->AddComponent<AS_Bullet>();
    b->GravityScale = gravityScale;
    b->Launch(from, dir, speed);
    return b;
  }
  // A frame is 0.02 s, so 50 of them make a second; the waits in the tests below are worked out
  // from this.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 50);
  }
  // A rig: motor on the root, a view above it, one rifle in the view.
  Gun* Rig(const std::string& profile = "Rifle3") {
    rt::Object* player = engine.CreateObject("Player");
    player->AddComponent<rt::AudioSource>()->playOnAwake = false;
    rt::Object* view = engine.CreateObject("View", player);
    view->transform().SetLocalPosition({0, 1.6f, 0});
    view->AddComponent<FPSCamera>();
    motor = player->AddComponent<FPSController>();
    motor->cameraView = &view->transform();
    rt::Object* rifle = engine.CreateObject("Rifle", view);
    Gun* g = rifle->AddComponent<Gun>();
    g->Profile = engine.FindAsset<RifleProfile>(profile);
    g->SoundBoltStart = g->SoundBoltEnd = engine.FindAsset<rt::SoundClip>("bolt");
    g->SoundReloadStart = g->SoundReloadEnd = engine.FindAsset<rt::SoundClip>("reload");
    g->Awake();  // again, now that the profile is set
    return g;
  }
  // The count runs on through a test, so callers take it before and after an action and compare
  // the difference.
  int Heard(const char* clip) { return engine.GetService<rt::AudioService>()->HeardCount(clip); }

  // Declared before the engine and therefore destroyed after it, so the store outlives whatever
  // the engine still holds at the end.
  rt::MemoryPrefStore prefs;
  rt::Engine engine;
  std::vector<std::string> strikes;
  FPSController* motor = nullptr;
  // Static because the miss hook captures nothing and outlives a single fixture; SetUp sets the
  // count back to zero.
  static inline int misses = 0;
  static inline Vector3 lastMiss{};
};

// ---------------------------------------------------------------- bullets

TEST_F(KitTest, BulletHandsEveryReceiverOnItsPathTheHitNearestFirstAndStopsAtScenery) {
  // Created before the nearer box, so the expected order can only come from distance along the
  // path.
  Box("Far", {0, 0, 30}, {1, 1, 1})->AddComponent<Recorder>();
  Box("Near", {0, 0, 10}, {1, 1, 1})->AddComponent<Recorder>();
  Box("Zone", {0, 0, 15}, {3, 3, 3}, /*trigger=*/true);  // no receiver: flown through
  Box("Wall", {0, 0, 40}, {5, 5, 1});
  Box("Behind", {0, 0, 45}, {1, 1, 1})->AddComponent<Recorder>();
  // At 1000 units a second one frame covers 20 units, far more than a box is deep, so hits must be
  // found along the whole step and not just at its end.
  Fire({0, 0, 0}, {0, 0, 1}, 1000);
  Frames(5);  // the bullet ends at the wall and is gone
  EXPECT_EQ(strikes, (std::vector<std::string>{"Near", "Far"}));
  // Only the wall counts as a miss: receivers and the trigger zone do not.
  EXPECT_EQ(misses, 1);
  EXPECT_NEAR(lastMiss.z, 39.5f, 1e-3f);
  EXPECT_EQ(KitService::Of(engine).bulletCount(), 0u);
  EXPECT_EQ(engine.Find("Bullet"), nullptr);
}

// The renderer raises its puffs from these: blood where a receiver was struck, dust where the
// flight ended on scenery; zones flown through leave nothing.
TEST_F(KitTest, StrikesAreKeptWithTheirPlaceAndWhatWasStruck) {
  Box("Near", {0, 0, 10}, {1, 1, 1})->AddComponent<Recorder>();
  Box("Zone", {0, 0, 15}, {3, 3, 3}, /*trigger=*/true);
  Box("Wall", {0, 0, 40}, {5, 5, 1});
  Fire({0, 0, 0}, {0, 0, 1}, 1000);
  Frames(5);
  // A reference to the service's own list, so the checks after the second volley see the new
  // strikes without asking again.
  const auto& kept = KitService::Of(engine).recentStrikes();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_TRUE(kept[0].onReceiver);
  EXPECT_NEAR(kept[0].point.z, 9.5f, 1e-3f);
  EXPECT_FALSE(kept[1].onReceiver);
  EXPECT_NEAR(kept[1].point.z, 39.5f, 1e-3f);
  EXPECT_NEAR(kept[1].normal.z, -1.0f, 1e-3f);
  EXPECT_EQ(kept[1].number, 2u);
  // Only the latest are kept, oldest first, still numbered from the first.
  for (int i = 0; i < 40; ++i) Fire({0, 0, 30}, {0, 0, 1}, 1000);
  Frames(2);
  ASSERT_EQ(kept.size(), KitService::kStrikesKept);
  EXPECT_EQ(kept.back().number, 42u);
  // The numbers are consecutive, so the oldest one kept follows from the newest and the size of
  // the list.
  EXPECT_EQ(kept.front().number, 42u - KitService::kStrikesKept + 1);
}

TEST_F(KitTest, BulletNeverStrikesItsOwnRigNorOtherBullets) {
  rt::Object* rig = Box("Rig", {0, 0, 2}, {2, 2, 2});
  rig->AddComponent<Recorder>();
  rt::Object* other = Box("OtherBullet", {0, 0, 5}, {1, 1, 1});
  // The tag alone makes the bullet pass. This box has no receiver, so untagged it would stop the
  // flight as scenery, and neither the strike on Target nor the zero misses would hold.
  other->SetTag("Bullet");
  Box("Target", {0, 0, 20}, {1, 1, 1})->AddComponent<Recorder>();
  AS_Bullet* b = Fire({0, 0, 0}, {0, 0, 1}, 1000);
  // Set after the launch but before the first frame, in time for the first step to spare the rig
  // that lies across its path.
  b->Owner = rig;
  Frames(3);
  EXPECT_EQ(strikes, (std::vector<std::string>{"Target"}));
  EXPECT_EQ(misses, 0);
}

TEST_F(KitTest, BulletEndsAtItsRangeOrItsLifetime) {
  AS_Bullet* ranged = Fire({0, 100, 0}, {1, 0, 0}, 500);
  // At 500 units a second a step covers 10, so the limit is reached in the third of the ten steps.
  ranged->MaxRange = 30;
  AS_Bullet* aged = Fire({0, 200, 0}, {-1, 0, 0}, 10);
  aged->LifeTime = 0.1f;
  // Stepped by hand, so the spent bullets are still there to look at.
  for (int i = 0; i < 10; ++i) KitService::Of(engine).StepBullets(0.02f);
  EXPECT_TRUE(ranged->Spent);
  // The flight is cut at the range itself, and the remaining steps do not move a spent bullet
  // further.
  EXPECT_NEAR(ranged->Travelled, 30, 1e-3f);
  EXPECT_NEAR(ranged->position().x, 30, 1e-3f);
  EXPECT_TRUE(aged->Spent);
  // The lifetime is five steps long; the tolerance allows for one step more, since age grows in
  // whole steps.
  EXPECT_NEAR(aged->Age, 0.1f, 0.021f);
  // Running out of range or time is not a miss: the hook is for flights that end on something.
  EXPECT_EQ(misses, 0);
}

TEST_F(KitTest, BulletDropsUnderGravity) {
  AS_Bullet* b = Fire({0, 100, 0}, {0, 0, 1}, 500, 1);
  for (int i = 0; i < 25; ++i) b->Step(0.02f);  // half a second of flight
  float t = 0.5f;
  EXPECT_NEAR(b->position().z, 500 * t, 0.5f);
  // The drop is 0.5 * 9.81 * 0.25, about 1.23, so y ends near 98.77; the tolerance covers the
  // error of moving in steps.
  EXPECT_NEAR(b->position().y, 100 - 0.5f * 9.81f * t * t, 0.05f);
  EXPECT_LT(b->Velocity.y, 0);
}

// ---------------------------------------------------------------- rifles

TEST_F(KitTest, RifleFiresFromTheViewAlongTheAimAndCyclesItsBoltBetweenShots) {
  Gun* g = Rig("Rifle3");
  // At the height of the eye, so the shot flies level.
  Box("Target", {0, 1.6f, 40}, {1, 1, 1})->AddComponent<Recorder>();
  Frames(1);
  motor->LookAt({0, 1.6f, 40});
  ASSERT_EQ(g->AmmoIn, 3);
  EXPECT_TRUE(g->Fire());
  EXPECT_FALSE(g->Fire());  // the bolt is being worked
  // The refused shot must not cost a round.
  EXPECT_EQ(g->AmmoIn, 2);
  Frames(5);
  EXPECT_EQ(strikes, (std::vector<std::string>{"Target"}));
  // Rifle 3's bolt takes 1.25 s.
  Frames(55);
  EXPECT_FALSE(g->ready());
  Frames(10);
  EXPECT_TRUE(g->Fire());
}

TEST_F(KitTest, ReloadFillsTheMagazineAtNineTenthsOfTheReloadClip) {
  Gun* g = Rig("Rifle3");
  // A model made by hand with a reload clip of exactly one second, so that frames translate
  // directly into a share of the clip.
  auto model = std::make_unique<rt::Model>();
  model->SetName("TestRifle");
  model->parts.push_back(rt::ModelPart{"Bolt", "", "Bolt", {}, {1, 1, 1}});
  rt::AnimClip reload;
  reload.name = "reload";
  reload.length = 1.0f;
  model->clips.push_back(reload);
  auto* player = g->gameObject().AddComponent<rt::ClipPlayer>();
  player->model = static_cast<rt::Model*>(engine.AddAsset(std::move(model)));
  g->Animation = player;
  // The rifle in hand holds 3 rounds, while choice 7 gives 10, so the final count shows which of
  // the two the reload used.
  prefs.SetInt("PlayerGuns", 7);
  Frames(1);
  // With one round left the next shot empties the magazine, and the reload starts without a
  // further call.
  g->AmmoIn = 1;
  ASSERT_TRUE(g->Fire());
  EXPECT_TRUE(g->Reloading);
  Frames(40);  // 0.8 of the clip
  EXPECT_EQ(g->AmmoIn, 0);
  // 47 frames make 0.94 of the clip: the rounds are in and the reload is over before the clip has
  // ended.
  Frames(7);  // past 0.9 (the rifle sees the clip's time as of the last frame)
  EXPECT_FALSE(g->Reloading);
  EXPECT_EQ(g->AmmoIn, 10);
}

TEST_F(KitTest, MagazineAfterReloadFollowsTheChosenRifle) {
  Gun* g = Rig("Rifle3");
  // Each pair is the stored choice and the rounds it gives. The rifle in hand stays a Rifle3
  // throughout, so {7, 10} can only come from the choice. The counts for 1 to 8 match the
  // magazines of rifles.json, checked in BetterRiflesAreNoticeablyBetter; change both together.
  const std::pair<int, int> cases[] = {{1, 1},
                                       {2, 2},
                                       {3, 3},
                                       {4, 4},
                                       {5, 8},
                                       {6, 6},
                                       {7, 10},
                                       {8, 8},
                                       // No rifle chosen yet, or a stale value: the rifle's own
                                       // magazine, never an empty one.
                                       {0, 3},
                                       {9, 3},
                                       {-1, 3}};
  for (auto [chosen, rounds] : cases) {
    prefs.SetInt("PlayerGuns", chosen);
    EXPECT_EQ(g->MagazineAfterReload(), rounds) << "PlayerGuns " << chosen;
  }
}

TEST_F(KitTest, BoltAndReloadSoundsPlayOnlyWithEffectsOn) {
  for (int fx : {0, 1}) {
    prefs.SetInt("FX", fx);
    Gun* g = Rig("Rifle2");
    Frames(1);
    // Taken afresh for each rig, because the counts of the first pass are still in the audio
    // service during the second.
    int bolts = Heard("bolt"), reloads = Heard("reload");
    g->Fire();    // bolt start
    Frames(75);   // bolt end
    // Rifle2 holds two rounds, so this second shot is the last one and leads to a reload instead
    // of another bolt cycle. That is why two bolt sounds are expected and not four.
    g->Fire();    // empty: reload start
    Frames(120);  // reload end
    // No choice is stored in this test, so the reload gives the rifle's own two rounds, whether or
    // not the sounds are on.
    EXPECT_EQ(g->AmmoIn, 2);
    EXPECT_EQ(Heard("bolt") - bolts, fx == 1 ? 2 : 0) << "FX " << fx;
    EXPECT_EQ(Heard("reload") - reloads, fx == 1 ? 2 : 0) << "FX " << fx;
    // Removes the whole rig from its root, so the next pass does not run beside an older player
    // and rifle.
    engine.Destroy(&g->gameObject().transform().root().gameObject());
    Frames(1);
  }
}

TEST_F(KitTest, RifleWearsItsProfilesViewModelAndFiresItsOwnReport) {
  // A scene's rifle built for the plain model, its parts at that model's rest pose.
  auto* plain = engine.FindAsset<rt::Model>("Rifle");
  auto* heavy = engine.FindAsset<rt::Model>("RifleMagnum");
  ASSERT_TRUE(plain && heavy);
  for (int fx : {0, 1}) {
    prefs.SetInt("FX", fx);
    Gun* g = Rig("Rifle8");
    rt::Object& rifle = g->gameObject();
    auto* player = rifle.AddComponent<rt::ClipPlayer>();
    player->model = plain;
    rt::BuildModelParts(rifle, *plain);
    g->Animation = player;
    // Rig() called Awake before there was a clip player; it has to run again for the rifle to find
    // the player and put its profile's model on it.
    g->Awake();
    EXPECT_EQ(player->model, heavy);
    EXPECT_EQ(g->viewModel(), heavy);
    // The long barrel's muzzle moved out with its model.
    const rt::ModelPart& muzzle = heavy->parts[static_cast<std::size_t>(heavy->PartIndex("Muzzle"))];
    EXPECT_NEAR(rifle.transform().Find(muzzle.path)->localPosition().z, muzzle.rest.position.z, 1e-6f);
    // Shows that the check above means something: were both muzzles in the same place, it would
    // pass without the parts having moved.
    EXPECT_GT(muzzle.rest.position.z,
              plain->parts[static_cast<std::size_t>(plain->PartIndex("Muzzle"))].rest.position.z);
    Frames(1);
    const int heard = Heard("shot_heavy");
    ASSERT_TRUE(g->Fire());
    // One shot is heard once with effects on and not at all with them off, so the expected
    // difference is the setting itself.
    EXPECT_EQ(Heard("shot_heavy") - heard, fx) << "FX " << fx;
    // The new model must bring its own "fire" clip; a clip player that cannot find one would log
    // this line.
    EXPECT_EQ(rt::Log::Count("ClipPlayer on Rifle: no clip \"fire\" in model RifleMagnum"), 0);
    engine.Destroy(&rifle.transform().root().gameObject());
    Frames(1);
  }
}

TEST_F(KitTest, ScopeNarrowsTheViewAndSwaysItFromTheSeededSource) {
  Gun* g = Rig("Rifle8");
  auto* cam = g->gameObject().GetComponentInParent<FPSCamera>();
  Frames(1);
  g->SetZoom(true);
  // Rifle8's own zoom, in force as soon as SetZoom returns, without a frame in between.
  EXPECT_EQ(cam->FieldOfView, 4);
  EXPECT_TRUE(cam->ScopeOverlay);
  Frames(30);
  rt::Vector2 swayed = motor->sway;
  EXPECT_GT(swayed.magnitude(), 0);
  // The bound works out to 0.45, with a little room for rounding. The sway is random but seeded in
  // SetUp, so a run can be repeated.
  EXPECT_LE(std::abs(swayed.x), 1.4f * 0.45f / 1.4f + 1e-4f);
  // A static switch, not a setting of this rifle. Turning it off must clear the sway that is left,
  // not freeze it where it was.
  Gun::ViewSway = false;
  Frames(1);
  EXPECT_EQ(motor->sway, rt::Vector2{});
  g->SetZoom(false);
  EXPECT_EQ(cam->FieldOfView, 60);
  EXPECT_FALSE(cam->ScopeOverlay);
}

// The renderer draws the rig from what the kit describes: the eye, the rifle and its pose, the
// scope and its reticle, the followed bullet, the strikes.
TEST_F(KitTest, KitDescribesTheRigAsItShows) {
  // Starts from a new look on each call, so a field seen in one description cannot carry over into
  // the next.
  auto describe = [this] {
    rt::RigLook look;
    look.shotsFired = -1;  // every field is written, whatever the look held before
    KitService::Of(engine).Describe(look);
    return look;
  };
  rt::RigLook none = describe();
  EXPECT_EQ(none.eye, nullptr) << "no rig: the scene's plain viewpoint shows";
  EXPECT_EQ(none.fieldOfView, 60);
  EXPECT_EQ(none.rifle, nullptr);
  EXPECT_EQ(none.shotsFired, 0);

  Gun* g = Rig("Rifle8");
  rt::Object& rifle = g->gameObject();
  auto* clips = rifle.AddComponent<rt::ClipPlayer>();
  clips->model = engine.FindAsset<rt::Model>("Rifle");
  rt::BuildModelParts(rifle, *clips->model);
  g->Animation = clips;
  // Run again so that the rifle takes up the clip player assigned just above.
  g->Awake();
  ASSERT_NE(rifle.GetComponentInParent<rt::RigView>(), nullptr) << "the rifle hangs under a rig view";
  const rt::Transform& view = *rifle.transform().parent();
  Frames(1);
  rt::RigLook held = describe();
  EXPECT_EQ(held.eye, &view);
  EXPECT_EQ(held.rifle, g);
  EXPECT_FALSE(held.scope);
  EXPECT_EQ(held.reticle, rt::ScopeReticle::FineCross);
  EXPECT_EQ(held.viewModel, g->viewModel());
  EXPECT_EQ(held.viewModelClips, clips);
  EXPECT_EQ(held.rifleTransform, &rifle.transform());
  ASSERT_NE(held.strikes, nullptr);
  EXPECT_TRUE(held.strikes->empty());

  g->SetZoom(true);
  // Described without a frame after the zoom: the look is read from the current state and not from
  // a copy made once a frame.
  rt::RigLook scoped = describe();
  EXPECT_TRUE(scoped.scope);
  EXPECT_EQ(scoped.fieldOfView, 4);
  EXPECT_EQ(scoped.viewModel, nullptr) << "no rifle in the view through the scope";

  // A shot the action camera follows: its eye at the normal field of view, the bullet, no scope.
  auto* action = engine.CreateObject("ActionCamera")->AddComponent<AS_ActionCamera>();
  // Placed along the view's own forward direction, so the shot meets it whichever way the rig
  // faces.
  Box("Wall", view.position() + view.forward() * 40, {10, 10, 1});
  Frames(1);
  ASSERT_TRUE(g->Fire());
  rt::RigLook riding = describe();
  EXPECT_EQ(riding.shotsFired, 1);
  EXPECT_TRUE(riding.following);
  EXPECT_EQ(riding.eye, &action->transform());
  // The rifle is still zoomed at 4, but the action camera's view does not take that over.
  EXPECT_EQ(riding.fieldOfView, 60);
  ASSERT_NE(riding.bullet, nullptr);
  EXPECT_EQ(riding.bullet, &action->ObjectTarget->transform());
  EXPECT_FALSE(riding.scope);
  EXPECT_EQ(riding.viewModel, nullptr);
  // The wall is 40 units off, and ten frames give the bullet 0.2 s to reach it and be removed.
  Frames(10);
  rt::RigLook after = describe();
  EXPECT_FALSE(after.following) << "the bullet is spent at the wall";
  // The eye returns to the rig's view by itself once there is no bullet left to follow.
  EXPECT_EQ(after.eye, &view);
  ASSERT_EQ(after.strikes->size(), 1u);
  EXPECT_FALSE(after.strikes->back().onReceiver);
}

// ---------------------------------------------------------------- the rifle handler

TEST_F(KitTest, HandlerWithoutARifleIgnoresEveryCommand) {
  rt::Object* o = engine.CreateObject("Handler");
  auto* h = o->AddComponent<GunHanddle>();
  prefs.SetInt("PlayerGuns", 3);
  Frames(1);  // the choice finds no rifles: it keeps none and says so
  EXPECT_EQ(h->CurrentGun, nullptr);
  // SendMessage reports 1 because the handler took the message; that no rifle acted on it shows in
  // the bullet count below.
  EXPECT_EQ(o->SendMessage("Shoot"), 1);
  EXPECT_EQ(o->SendMessage("Zoom"), 1);
  EXPECT_EQ(o->SendMessage("diszoom"), 1);
  EXPECT_EQ(KitService::Of(engine).bulletCount(), 0u);
}

TEST_F(KitTest, HandlerPicksTheChosenRifleOrKeepsTheScenesOwn) {
  // Three kinds of choice: none made, one that is in the list, and one past its end.
  for (int chosen : {0, 2, 9}) {
    prefs.SetInt("PlayerGuns", chosen);
    rt::Object* o = engine.CreateObject("Handler");
    auto* h = o->AddComponent<GunHanddle>();
    std::vector<Gun*> guns;
    for (int i = 0; i < 3; ++i) {
      rt::Object* r = engine.CreateObject("R" + std::to_string(i), o);
      guns.push_back(r->AddComponent<Gun>());
      h->Guns.push_back(r);
    }
    // The scene starts with the first rifle active and current; this is the one to be kept when
    // the choice is of no use.
    guns[1]->gameObject().SetActive(false);
    guns[2]->gameObject().SetActive(false);
    h->CurrentGun = guns[0];
    Frames(1);
    // The stored choice counts from 1 and GunIndex from 0, so choice 2 means index 1.
    int expected = chosen == 2 ? 1 : 0;
    EXPECT_EQ(h->CurrentGun, guns[expected]) << "PlayerGuns " << chosen;
    EXPECT_EQ(h->GunIndex, expected);
    // Exactly one rifle may be active, so a switch has to turn the old one off as well as the new
    // one on.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(guns[i]->gameObject().activeSelf(), i == expected);
    engine.Destroy(o);
    Frames(1);
  }
}

// ---------------------------------------------------------------- profiles

TEST(RifleProfiles, BetterRiflesAreNoticeablyBetter) {
  std::vector<std::unique_ptr<RifleProfile>> rifles;
  std::string error;
  // Reads the rifle file from the assets, so an edit to its values can break the order required
  // below.
  ASSERT_TRUE(LoadRifleProfilesFile(std::string(DINO_SOURCE_DIR) + "/assets/config/rifles.json", rifles, &error))
      << error;
  ASSERT_EQ(rifles.size(), 8u);
  const int magazines[] = {1, 2, 3, 4, 8, 6, 10, 8};  // what a reload of each gives
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(rifles[i]->name(), "Rifle" + std::to_string(i + 1));
    EXPECT_EQ(rifles[i]->magazine, magazines[i]);
    // The first rifle has nothing to be compared with; from the second on, each must strictly beat
    // the one before it, and equal values fail.
    if (i == 0) continue;
    EXPECT_LT(rifles[i]->zoomFieldOfView, rifles[i - 1]->zoomFieldOfView);
    EXPECT_LT(rifles[i]->swayDegrees, rifles[i - 1]->swayDegrees);
    EXPECT_GT(rifles[i]->muzzleSpeed, rifles[i - 1]->muzzleSpeed);
    EXPECT_LT(rifles[i]->fireInterval, rifles[i - 1]->fireInterval);
  }
  // The best rifle is more than a shade better than the first.
  EXPECT_GE(rifles[7]->muzzleSpeed / rifles[0]->muzzleSpeed, 1.8f);
  EXPECT_LE(rifles[7]->swayDegrees / rifles[0]->swayDegrees, 0.3f);
}

TEST(RifleProfiles, EachClassOfRifleLooksAndSoundsItsOwn) {
  rt::Engine engine;
  engine.SetAssetsDir(std::string(DINO_SOURCE_DIR) + "/assets");
  rt::GameHost::InstallServices(engine);
  const rt::Model* plain = engine.FindAsset<rt::Model>("Rifle");
  ASSERT_TRUE(plain);
  // Sets drop duplicates, so their sizes at the end tell how many different looks and sounds the
  // eight rifles share.
  std::set<std::string> models, sounds, reticles;
  for (int n = 1; n <= 8; ++n) {
    const auto* p = engine.FindAsset<RifleProfile>("Rifle" + std::to_string(n));
    ASSERT_TRUE(p) << n;
    models.insert(p->viewModel);
    sounds.insert(p->shotSound);
    reticles.insert(ReticleName(p->reticle));
    EXPECT_TRUE(engine.FindAsset<rt::SoundClip>(p->shotSound)) << p->shotSound;
    // A view model keeps the plain rifle's parts and parents, so any rifle of a scene can wear
    // it, and has the clips the rifle plays.
    const rt::Model* m = engine.FindAsset<rt::Model>(p->viewModel);
    ASSERT_TRUE(m) << p->viewModel;
    // Must stop the test when it fails, because the loop below indexes both part lists with the
    // same number.
    ASSERT_EQ(m->parts.size(), plain->parts.size()) << m->name();
    for (std::size_t i = 0; i < m->parts.size(); ++i) {
      EXPECT_EQ(m->parts[i].name, plain->parts[i].name) << m->name();
      EXPECT_EQ(m->parts[i].parent, plain->parts[i].parent) << m->name();
    }
    EXPECT_TRUE(m->FindClip("fire") && m->FindClip("bolt")) << m->name();
  }
  // Eight rifles with three values of each kind: rifles of one class share theirs, and the classes
  // differ.
  EXPECT_EQ(models.size(), 3u);
  EXPECT_EQ(sounds.size(), 3u);
  EXPECT_EQ(reticles.size(), 3u);
}

TEST(RifleProfiles, LooksAndSoundsAreReadOrRefusedWithThePlace) {
  struct Case {
    // Text spliced in right after the rifle's name, which is why each non-empty entry begins with
    // a comma.
    const char* fields;
    const char* error;  // "" when read
    const char* viewModel = "";
    Reticle reticle = Reticle::MilDot;
    const char* shotSound = "";
  };
  // The first case leaves out all three keys and so pins the defaults: model Rifle, reticle milDot
  // and an empty shot sound. An empty model name, by contrast, is refused when written out.
  const Case cases[] = {
      {"", "", "Rifle", Reticle::MilDot, ""},
      {R"(, "viewModel": "RifleMagnum", "reticle": "fineCross", "shotSound": "shot_heavy")", "", "RifleMagnum",
       Reticle::FineCross, "shot_heavy"},
      {R"(, "reticle": "duplex")", "", "Rifle", Reticle::Duplex, ""},
      {R"(, "reticle": "milDot")", "", "Rifle", Reticle::MilDot, ""},
      {R"(, "reticle": "crosshair")",
       "r.json: /rifles/0/reticle: expected milDot, duplex or fineCross, got string \"crosshair\""},
      {R"(, "reticle": 2)", "r.json: /rifles/0/reticle: expected milDot, duplex or fineCross, got number 2"},
      {R"(, "viewModel": "")",
       "r.json: /rifles/0/viewModel: expected a model's name as a non-empty string, got string \"\""},
      {R"(, "shotSound": 3)", "r.json: /rifles/0/shotSound: expected a string, got number 3"},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<RifleProfile>> out;
    std::string error;
    const std::string text = std::string(R"({"rifles": [{"name": "A")") + c.fields + "}]}";
    // The parser must succeed exactly when the expected error is empty.
    EXPECT_EQ(ParseRifleProfiles(text, "r.json", out, &error), !*c.error) << text;
    EXPECT_EQ(error, c.error);
    // A refused text has no rifle to look at, so the value checks are only for texts that were
    // read.
    if (*c.error) continue;
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->viewModel, c.viewModel);
    EXPECT_EQ(out[0]->reticle, c.reticle) << text;
    EXPECT_EQ(out[0]->shotSound, c.shotSound);
  }
}

TEST(RifleProfiles, BadFilesAreRefusedWithThePlace) {
  // Each pair is a text and its complete message. Lines and columns count from 1, while the index
  // in a path such as /rifles/2 counts from 0. The two oversized speeds fail at different stages:
  // 1e999 does not fit a double and stops the JSON reader, while 1e300 is read and then fails the
  // range check.
  const std::pair<const char*, const char*> cases[] = {
      {"{\n  \"rifles\": [,]\n}",
       "r.json: line 2, column 14: invalid JSON: syntax error while parsing value - unexpected ','; expected '[', '{', "
       "or a literal"},
      {R"({"guns": []})", "r.json: /guns: unknown top-level key \"guns\" (expected rifles)"},
      {R"({})", "r.json: (document): a rifle file needs a \"rifles\" array"},
      {R"({"rifles": {}})", "r.json: /rifles: expected an array of rifles, got an object"},
      {R"({"rifles": [{"title": "x"}]})", "r.json: /rifles/0: a rifle needs a \"name\""},
      {R"({"rifles": [{"name": ""}]})",
       "r.json: /rifles/0/name: expected the rifle's name as a non-empty string, got string \"\""},
      {R"({"rifles": [{"name": "A"}, {"name": "B"}, {"name": "C", "magazine": "ten"}]})",
       "r.json: /rifles/2/magazine: expected an integer from 1 to 100, got string \"ten\""},
      {R"({"rifles": [{"name": "A", "magazine": -3}]})",
       "r.json: /rifles/0/magazine: expected an integer from 1 to 100, got number -3"},
      {R"({"rifles": [{"name": "A", "magazine": 2.5}]})",
       "r.json: /rifles/0/magazine: expected an integer from 1 to 100, got number 2.5"},
      {R"({"rifles": [{"name": "A", "muzzleSpeed": 1e999}]})",
       "r.json: line 1, column 46: invalid JSON: number overflow parsing '1e999'"},
      {R"({"rifles": [{"name": "A", "muzzleSpeed": 1e300}]})",
       "r.json: /rifles/0/muzzleSpeed: expected a number from 1 to 5000, got number 1e300"},
      {R"({"rifles": [{"name": "A", "reloadSeconds": 0}]})",
       "r.json: /rifles/0/reloadSeconds: expected a number from 0.01 to 30, got number 0"},
      {R"({"rifles": [{"name": "A", "speed": 3}]})",
       "r.json: /rifles/0/speed: unknown rifle key \"speed\" (expected name, title, magazine, zoomFieldOfView, "
       "swayDegrees, "
       "swaySpeed, muzzleSpeed, fireInterval, reloadSeconds, range, viewModel, reticle, shotSound)"},
      {R"({"rifles": [{"name": "A", "range": 100, "range": 200}]})",
       "r.json: /rifles/0/range: duplicate key \"range\""},
      {R"({"rifles": [{"name": "A"}, {"name": "A"}]})", "r.json: /rifles/1/name: the name \"A\" is used twice"},
  };
  for (auto [text, message] : cases) {
    std::vector<std::unique_ptr<RifleProfile>> out;
    std::string error;
    EXPECT_FALSE(ParseRifleProfiles(text, "r.json", out, &error)) << text;
    EXPECT_EQ(error, message);
    // Nothing is handed over from a bad file, not even the good rifles ahead of the fault, as with
    // A and B before the wrong magazine of C.
    EXPECT_TRUE(out.empty());
  }
  std::vector<std::unique_ptr<RifleProfile>> out;
  std::string error;
  // A file that cannot be opened is reported by its path alone, since there is no place inside it
  // to name.
  EXPECT_FALSE(LoadRifleProfilesFile("no/such/rifles.json", out, &error));
  EXPECT_EQ(error, "no/such/rifles.json: cannot read the file");
}

// ---------------------------------------------------------------- view motor and touch areas

TEST_F(KitTest, MotorTurnsByItsLookInputOnceAndClampsThePitch) {
  Rig();
  Frames(1);
  // An input of 100 turns the view by 15 degrees, which is 0.15 degrees a unit.
  motor->mouseDirection = {100, 0};
  Frames(1);
  EXPECT_NEAR(motor->yaw, 15, 1e-4f);
  Frames(3);  // the input was used up: no further turn
  EXPECT_NEAR(motor->yaw, 15, 1e-4f);
  motor->mouseDirection = {0, -5000};  // far down
  Frames(1);
  // Positive pitch looks down, and the clamp stops it at 80 degrees.
  EXPECT_EQ(motor->pitch, 80);
  // The view never points straight down; at 80 degrees the forward y is about -0.985.
  EXPECT_GT(motor->view().forward().y, -1);
  EXPECT_NEAR(motor->view().forward().y, -std::sin(80 * rt::mathf::kDeg2Rad), 1e-4f);
}

TEST_F(KitTest, LookAtPointsTheViewExactlyAtTheTarget) {
  Rig();
  Frames(1);
  // One target behind and above the eye, one close by and below it, and one straight ahead at eye
  // height.
  const Vector3 targets[] = {{30, 5, -40}, {-3, 0, 2}, {0, 1.6f, 100}};
  for (Vector3 t : targets) {
    motor->LookAt(t);
    Vector3 d = (t - motor->view().position()).normalized();
    Vector3 f = motor->view().forward();
    // The dot product of two unit vectors is 1 only when they point the same way, so this checks
    // yaw and pitch at once.
    EXPECT_NEAR(Vector3::Dot(d, f), 1, 1e-5f) << t.x << " " << t.y << " " << t.z;
  }
}

TEST_F(KitTest, TouchAreaFollowsOnlyAFingerThatWentDownInsideIt) {
  auto* input = engine.GetService<rt::InputService>();
  input->SetScreenSize(1280, 720);
  // The left half of a screen 1280 wide.
  TouchScreenVal left(rt::Rect{0, 0, 640, 720});
  Frames(1);
  // Goes down first and so leads the list of touches; the area has to choose its finger by where
  // it landed, not by its place in the list.
  input->BeginTouch(0, {900, 300});  // the right half
  input->BeginTouch(1, {100, 300});
  Frames(1);
  // A finger that has just landed has not moved yet, so the drag is zero though the finger is
  // already being followed.
  EXPECT_EQ(left.OnDragDirection(true), rt::Vector2{});
  input->MoveTouch(0, {950, 310});
  input->MoveTouch(1, {130, 290});
  Frames(1);
  // From (100, 300) to (130, 290). The other finger moved by (50, 10) in the same frame and must
  // not show up here.
  EXPECT_EQ(left.OnDragDirection(false), (rt::Vector2{30, -10}));
  EXPECT_EQ(left.OnDragDirection(true), (rt::Vector2{30, -10}));  // asked twice: same frame, same answer
  EXPECT_EQ(left.OnTouchDirection(false), (rt::Vector2{30, -10}));
  // A screen twice as high: the same drag counts half as much.
  input->SetScreenSize(2560, 1440);
  input->MoveTouch(1, {150, 290});
  Frames(1);
  // The finger moved 20 pixels, from 130 to 150, on a screen now 1440 high instead of 720, so 10
  // are reported.
  EXPECT_EQ(left.OnDragDirection(true), (rt::Vector2{10, 0}));
  input->EndTouch(1, {150, 290});
  // One frame for the finger to show as Ended and one for it to leave, after which the area must
  // have let go of it.
  Frames(2);
  EXPECT_EQ(left.OnTouchDirection(false), rt::Vector2{});
  EXPECT_FALSE(left.tracking());
}

}  // namespace
