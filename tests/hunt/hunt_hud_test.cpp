// What the hunt's screen shows beside the mission's labels, on a shipped level: the tally before
// the total, the rounds and the reload cue, the hip-fire crosshair, the hit marker, the kill
// toast, the kill camera (the creature a third of the screen high, the HUD hidden, a tap skips
// it), and look input steady at every zoom.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/mission_start.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/anim/clip_player.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/kit/action_camera.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/kit/kit_service.h"
#include "platform/prefs/prefs.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/widgets.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace {

class HuntHudTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    Gun::ViewSway = false;
    dir_ = std::filesystem::temp_directory_path() / ("dinoscope-hunt-hud-" + std::to_string(::getpid()));
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    rt::Prefs::SetInt(keys::kPlayerGuns, 1);
    hunt::StartMission(*progress::FindMission(keys::kStag, 2));  // two Stegosaurus in "Level3"
    ASSERT_TRUE(engine().LoadSceneNow("Level3"));
    Frames(2);
    engine().FindObjectOfType<GUI_Controller>()->StartBtn();
    Frames(40);
    ASSERT_FALSE(GUI_Controller::gameover);
  }
  void TearDown() override {
    Gun::ViewSway = true;
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  rt::Engine& engine() { return host_->engine(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(1.0f / 60);
  }
  rt::Object& At(const std::string& path) {
    rt::Object* o = engine().FindPath(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
  std::string TextOf(const std::string& path) { return At(path).GetComponent<rt::Text>()->text; }
  // A walking stag brought 25 m in front of the hunter, its head in the sights.
  rt::Object& StagInTheSights() {
    rt::Object* stag = nullptr;
    for (rt::Object* o : engine().AllObjects(false))
      if (o->name().rfind("Stag", 0) == 0 && o->transform().Find("Body/Head")) stag = o;
    EXPECT_TRUE(stag);
    rt::Transform& player = At("Player").transform();
    rt::Vector3 at = player.position() + player.forward() * 25;
    at.y = rt::Terrain::activeTerrain()->SampleHeight(at);
    stag->transform().SetPosition(at);
    Frames(1);
    engine().FindObjectOfType<FPSController>()->LookAt(stag->transform().Find("Body/Head")->position());
    Frames(1);
    return *stag;
  }
  std::filesystem::path dir_;
  std::unique_ptr<rt::GameHost> host_;
};

TEST_F(HuntHudTest, TheReadOutsFollowTheHuntAndAHeadShotKill) {
  EXPECT_EQ(TextOf("Canvas/KillPanel/Tally"), "0 /");
  EXPECT_EQ(TextOf("Canvas/KillPanel/TotalKill"), "2");
  EXPECT_EQ(TextOf("Canvas/RoundsPanel/Rounds"), "1");
  EXPECT_TRUE(Shown("Canvas/Crosshair"));
  EXPECT_FALSE(Shown("Canvas/HitMarker"));
  EXPECT_FALSE(Shown("Canvas/Toast"));

  StagInTheSights();
  engine().FindObjectOfType<FPSInputController>()->ShootBtn();
  bool marker = false, toast = false, hudHidden = false;
  for (int f = 0; f < 60 && !(marker && toast && hudHidden); ++f) {
    Frames(1);
    marker = marker || Shown("Canvas/HitMarker");
    toast = toast || Shown("Canvas/Toast");
    hudHidden = hudHidden || !Shown("Canvas/FireButton");
  }
  EXPECT_TRUE(marker) << "a bullet in a creature shows the hit marker";
  EXPECT_TRUE(toast);
  EXPECT_TRUE(hudHidden) << "the kill camera hides the HUD";
  EXPECT_EQ(TextOf("Canvas/Toast/Label"), "HEAD SHOT");
  EXPECT_EQ(VuvureCounter::headshoots, 1);
  EXPECT_EQ(TextOf("Canvas/KillPanel/Tally"), "1 /");
  EXPECT_EQ(TextOf("Canvas/KillPanel/TotalKill"), "2") << "the total label keeps the mission's total";
  EXPECT_FALSE(Shown("Canvas/Crosshair")) << "not over the kill camera";

  // The marker and the toast are short; the empty rifle's reload cue pulses until it is full.
  Frames(static_cast<int>(60 * 1.5f));
  EXPECT_FALSE(Shown("Canvas/HitMarker"));
  EXPECT_FALSE(Shown("Canvas/Toast"));
  Gun* gun = engine().FindObjectOfType<GunHanddle>()->CurrentGun;
  ASSERT_EQ(gun->AmmoIn, 0);
  EXPECT_EQ(TextOf("Canvas/RoundsPanel/Rounds"), "0");
  std::set<int> alphas;
  for (int f = 0; f < 40 && gun->AmmoIn == 0; ++f) {
    Frames(1);
    alphas.insert(static_cast<int>(At("Canvas/ReloadButton/Label").GetComponent<rt::Text>()->color.a * 20));
  }
  EXPECT_GT(alphas.size(), 3u) << "RELOAD pulses while the rifle is empty";
  for (int f = 0; f < 240 && gun->AmmoIn == 0; ++f) Frames(1);
  ASSERT_EQ(gun->AmmoIn, 1);
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/RoundsPanel/Rounds"), "1");
  EXPECT_FLOAT_EQ(At("Canvas/ReloadButton/Label").GetComponent<rt::Text>()->color.a, 1.0f);
  // Through the scope the crosshair makes way for the reticle.
  engine().FindObjectOfType<GunHanddle>()->Zoom();
  Frames(1);
  EXPECT_FALSE(Shown("Canvas/Crosshair"));
}

TEST_F(HuntHudTest, TheKillCameraFramesTheCreatureAndATapSkipsIt) {
  rt::Object& stag = StagInTheSights();
  engine().FindObjectOfType<FPSInputController>()->ShootBtn();
  const AS_ActionCamera* cam = engine().GetService<KitService>()->actionCamera();
  ASSERT_TRUE(cam);
  for (int f = 0; f < 60 && !(cam->following() && cam->ObjectTargetRoot); ++f) Frames(1);
  ASSERT_TRUE(cam->ObjectTargetRoot) << "the camera looks at the struck stag";
  Frames(2);
  // The stag's height on screen, as drawn.
  rt::Vector3 lo, hi;
  ASSERT_TRUE(stag.GetComponent<rt::ClipPlayer>()->DrawnBounds(&lo, &hi));
  const rt::Vector3 middle = (lo + hi) * 0.5f;
  // The drawn box's corners as the camera sees them: their spread over the screen's height.
  const rt::Transform& view = cam->transform();
  const float halfTan = std::tan(engine().FindObjectOfType<FPSCamera>()->NormalFieldOfView / 2 * 3.14159265f / 180);
  float low = 1e9f, high = -1e9f;
  for (int c = 0; c < 8; ++c) {
    const rt::Vector3 corner{c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z};
    const rt::Vector3 v = corner - view.position();
    const float y = rt::Vector3::Dot(v, view.up()) / (rt::Vector3::Dot(v, view.forward()) * halfTan);
    low = std::min(low, y);
    high = std::max(high, y);
  }
  const float share = (high - low) / 2;
  EXPECT_GT(share, 0.25f) << "of the screen's height";
  EXPECT_LT(share, 0.45f) << "of the screen's height";
  EXPECT_GT(rt::Vector3::Dot(cam->transform().forward(), (middle - cam->transform().position()).normalized()), 0.995f)
      << "the camera looks at the stag's middle";
  EXPECT_FALSE(Shown("Canvas/FireButton"));
  EXPECT_FALSE(Shown("Canvas/TimePanel"));

  // A tap anywhere hands the view back at once, the HUD with it.
  auto* input = engine().GetService<rt::InputService>();
  input->BeginTouch(0, {640, 360});
  Frames(1);
  input->EndTouch(0, {640, 360});
  Frames(1);
  EXPECT_FALSE(cam->following());
  EXPECT_TRUE(Shown("Canvas/FireButton"));
  EXPECT_TRUE(Shown("Canvas/TimePanel"));
  EXPECT_FALSE(FPSInputController::firestatus && engine().FindObjectOfType<GunHanddle>()->CurrentGun->ShotsFired > 1)
      << "the tap fired nothing";
}

TEST_F(HuntHudTest, LookInputTurnsTheSameShareOfTheFieldAtEveryZoom) {
  auto* motor = engine().FindObjectOfType<FPSController>();
  auto* eye = engine().FindObjectOfType<FPSCamera>();
  auto turn = [&] {
    const float before = motor->yaw;
    motor->mouseDirection = {10, 0};
    Frames(1);
    return std::remainder(motor->yaw - before, 360.0f);
  };
  const float open = turn();
  EXPECT_NEAR(open, 10 * motor->sensitivity, 1e-4f);
  engine().FindObjectOfType<GunHanddle>()->Zoom();
  Frames(1);
  ASSERT_LT(eye->FieldOfView, eye->NormalFieldOfView);
  const float scoped = turn();
  // The same share of the visible field: the turn shrinks as the field's tangent does.
  const float k = 3.14159265f / 360;
  EXPECT_NEAR(scoped / open, std::tan(eye->FieldOfView * k) / std::tan(eye->NormalFieldOfView * k), 1e-3f);
}

}  // namespace

namespace {

// Left-handed, everything that sits with the fire control changes sides with it, and the
// health read-out takes the other corner.
TEST(HuntHudLeftHanded, TheRoundsAndTheReloadButtonGoWithTheFireControl) {
  rt::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() / ("dinoscope-hunt-hud-left-" + std::to_string(::getpid()));
  {
    rt::GameHost host({dir, {}});
    rt::Prefs::SetInt(keys::kLeftHanded, 1);
    hunt::StartMission(*progress::FindMission(keys::kStag, 2));
    ASSERT_TRUE(host.engine().LoadSceneNow("Level3"));
    host.engine().Frame(1.0f / 60);
    for (const char* path : {"Canvas/FireButton", "Canvas/ZoomButton", "Canvas/ReloadButton", "Canvas/RoundsPanel"}) {
      const auto* r = host.engine().FindPath(path)->GetComponent<rt::RectTransform>();
      EXPECT_EQ(r->anchorMin.x, 0) << path;
      EXPECT_GT(r->anchoredPosition.x, 0) << path;
    }
    const auto* health = host.engine().FindPath("Canvas/HealthPanel")->GetComponent<rt::RectTransform>();
    EXPECT_EQ(health->anchorMin.x, 1) << "the health takes the corner the fire control left";
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
