// The calibration scene is the drawing floor's scene: its ground follows the floor's height
// formula at every grid point, its 3,000 trees stand on that ground at the floor's sizes, and
// its camera stands, looks and turns as the floor's does.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/runtime.h"
#include "platform/host/game_host.h"
#include "platform/look/camera_view.h"
#include "platform/look/scenery.h"
#include "platform/look/turning_view.h"
#include "platform/scene/scene_file.h"
#include "platform/terrain/terrain.h"

namespace {

float FloorHeight(float x, float z) {
  return 20.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f) + 5.0f * std::sin(x * 0.05f + z * 0.04f);
}

TEST(Calibration, TheSceneIsTheFloorsScene) {
  rt::Log::SetEcho(false);
  rt::Engine engine;
  rt::GameHost::InstallServices(engine);
  std::string error;
  ASSERT_TRUE(rt::LoadSceneFileNow(engine, DINO_SOURCE_DIR "/assets/scenes/Calibration.json", &error)) << error;

  auto* ground = engine.FindPath("Ground")->GetComponent<rt::Terrain>();
  ASSERT_EQ(ground->gridResolution(), 257);
  float worst = 0;
  for (int j = 0; j < 257; ++j)
    for (int i = 0; i < 257; ++i) {
      const rt::Vector3 p = ground->GridPoint(i, j);
      ASSERT_FLOAT_EQ(p.x, -500 + i * 1000.0f / 256);
      worst = std::max(worst, std::fabs(p.y - FloorHeight(p.x, p.z)));
    }
  EXPECT_LT(worst, 1e-3f);

  auto* trees = engine.FindPath("Trees")->GetComponent<rt::Scenery>();
  const auto items = trees->PlacedItems();
  ASSERT_EQ(items.size(), 3000u);
  for (const auto& t : items) {
    ASSERT_EQ(t.kind, rt::SceneryKind::Conifer);
    EXPECT_NEAR(t.position.y, FloorHeight(t.position.x, t.position.z), 1e-3f);
    EXPECT_TRUE(t.scale == 2 || t.scale == 3 || t.scale == 4) << t.scale;
  }

  rt::Object* camera = engine.FindPath("Camera");
  auto* view = camera->GetComponent<rt::CameraView>();
  EXPECT_EQ(view->fieldOfView, 60);
  EXPECT_FLOAT_EQ(view->nearClip, 0.3f);
  EXPECT_EQ(view->farClip, 1500);
  EXPECT_EQ(camera->transform().position(), (rt::Vector3{0, FloorHeight(0, 0) + 8, 0}));
  // Looking along +x, 0.05 down for each metre ahead; each frame turns it 0.005 rad towards +z.
  const rt::Vector3 want = rt::Vector3{1, -0.05f, 0}.normalized(), f = camera->transform().forward();
  EXPECT_NEAR(f.x, want.x, 1e-4f);
  EXPECT_NEAR(f.y, want.y, 1e-4f);
  EXPECT_NEAR(f.z, want.z, 1e-4f);
  for (int i = 0; i < 100; ++i) engine.Frame(1.0f / 60.0f);
  const rt::Vector3 turned = camera->transform().forward();
  EXPECT_NEAR(std::atan2(turned.z, turned.x), 0.5f, 1e-3f);
  EXPECT_NEAR(turned.y, want.y, 1e-4f);
}

}  // namespace
