// The world on screen: the calibration valley's sky and ground and its trees, a snowy level's
// white ground, a lake's water where its plane lies, and the preset's render scale.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/host/game_host.h"
#include "platform/render/render_service.h"
#include "platform/render/scenery_renderer.h"
#include "platform/render/terrain_renderer.h"
#include "platform/scene/scene_file.h"
#include "platform/window/game_window.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

class WorldShot : public WindowFixture<> {
 protected:
  // Opens a small window on `scene` (a scene of the game, or a fixture file), plays a few
  // frames and reads the last one back.
  void Shoot(const std::string& scene, int width = 320, int height = 180, int frames = 3,
             const std::function<void(rt::GameHost&)>& before = {}) {
    dir_ = TempDir("world");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    std::string name = scene;
    if (scene.ends_with(".json")) {
      name = "Fixture";
      rt::RegisterSceneFile(host_->engine(), name, kFixtures + "/" + scene);
    }
    if (before) before(*host_);
    std::string why;
    rt::WindowOptions options;
    options.width = width;
    options.height = height;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(host_->engine().LoadSceneNow(name));
    for (int i = 0; i < frames; ++i) {
      if (i == frames - 1) window_->RequestScreenshot(dir_ / "shot.png");
      window_->Frame(1.0f / 60.0f);
    }
    ASSERT_TRUE(window_->screenshotError().empty()) << window_->screenshotError();
    ASSERT_TRUE(Load(dir_ / "shot.png", &shot_));
  }
  template <class T>
  T* Renderer(const std::string& name) {
    auto* service = host_->engine().GetService<rt::render::RenderService>();
    return service ? dynamic_cast<T*>(service->Find(name)) : nullptr;
  }
  // Share of the picture's pixels in the rectangle for which `pick` holds.
  template <class F>
  double Share(int x0, int y0, int x1, int y1, F pick) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pick(shot_.at(x, y));
    return static_cast<double>(n) / ((x1 - x0) * (y1 - y0));
  }
  Picture shot_;
};

// Tree green: darker than the grass, green well ahead of red.
bool TreeGreen(const unsigned char* c) { return c[1] > c[0] + 25 && c[1] > c[2] + 10 && c[1] < 130; }

TEST_F(WorldShot, CalibrationValleyHasSkyAboveGroundAndItsTrees) {
  ASSERT_NO_FATAL_FAILURE(Shoot("Calibration"));
  for (int y : {0, 12}) EXPECT_GT(ShareOfRow(shot_, y, 2), 0.6) << "row " << y;
  for (int y : {shot_.height - 1, shot_.height - 25}) EXPECT_GT(ShareOfRow(shot_, y, 1), 0.9) << "row " << y;
  // The conifers stand out dark against the grass and sky between the two.
  EXPECT_GT(Share(0, 0, shot_.width, shot_.height, TreeGreen), 0.02);
  // Culling and levels of detail: of 3,000 trees and 64 chunks, a fraction is drawn.
  auto* scenery = Renderer<rt::render::SceneryRenderer>("SceneryRenderer");
  auto* terrain = Renderer<rt::render::TerrainRenderer>("TerrainRenderer");
  ASSERT_TRUE(scenery && terrain);
  EXPECT_EQ(scenery->itemsPlaced(), 3000u);
  EXPECT_GT(scenery->itemsDrawn(), 100u);
  EXPECT_LT(scenery->itemsDrawn(), 1500u);
  EXPECT_GT(terrain->trianglesDrawn(), 1000u);
  EXPECT_LT(terrain->trianglesDrawn(), 131072u / 2);
}

TEST_F(WorldShot, SnowyGroundIsWhitish) {
  ASSERT_NO_FATAL_FAILURE(Shoot("snowy_valley.json"));
  // The lower half is all ground: bright, and near grey (no green leads).
  const double white = Share(0, shot_.height / 2, shot_.width, shot_.height, [](const unsigned char* c) {
    const int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
    return lo > 150 && hi - lo < 45;
  });
  EXPECT_GT(white, 0.8);
}

TEST_F(WorldShot, WaterShowsWhereItsPlaneLies) {
  ASSERT_NO_FATAL_FAILURE(Shoot("lake.json"));
  auto water = [](const unsigned char* c) { return c[2] > c[1] + 25 && c[2] > c[0] + 40; };
  auto grass = [](const unsigned char* c) { return c[1] > c[0] + 10 && c[1] > c[2] + 10; };
  const int cx = shot_.width / 2, cy = shot_.height / 2;
  // The plane's centre lies at the middle of the view; the ground beside it stays grass.
  EXPECT_GT(Share(cx - 10, cy - 10, cx + 10, cy + 10, water), 0.95);
  EXPECT_GT(Share(0, cy - 10, 20, cy + 10, grass), 0.95);
  EXPECT_GT(Share(0, shot_.height - 10, shot_.width, shot_.height, grass), 0.95);
}

TEST_F(WorldShot, TheLowPresetDrawsTheWorldSmallerAndKeepsThePicture) {
  ASSERT_NO_FATAL_FAILURE(Shoot("Calibration", 320, 180, 3, [](rt::GameHost& host) {
    host.engine().GetService<rt::DeviceService>()->SetQualityLevel(0);
  }));
  auto* service = host_->engine().GetService<rt::render::RenderService>();
  EXPECT_FLOAT_EQ(service->lastView().renderScale, 0.6f);
  // Low has no fog: the far clip, not the fog, bounds what is drawn.
  EXPECT_FLOAT_EQ(service->lastView().visibleDistance, 1500);
  // Blown up to the whole window: sky above, ground below as at full scale.
  for (int y : {0, 12}) EXPECT_GT(ShareOfRow(shot_, y, 2), 0.6) << "row " << y;
  EXPECT_GT(ShareOfRow(shot_, shot_.height - 1, 1), 0.9);
}

}  // namespace
