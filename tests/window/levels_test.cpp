// The six levels on screen, from the start point of a mission played there: the briefing over
// the place, then sky above ground, and a creature the mission counts through the scope (taking
// it away changes the scope's middle). With DINO_SHOTS_DIR set the pictures are kept there,
// larger, for the docs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/mission_start.h"
#include "hunt/screen/briefing_panel.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/prefs/prefs.h"
#include "platform/window/game_window.h"
#include "progress/missions.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

// Mean colours of two parts of a picture, and how far apart they are.
struct Mean {
  double r = 0, g = 0, b = 0;
};
Mean MeanOf(const Picture& p, int x0, int y0, int x1, int y1) {
  Mean m;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++n) {
      m.r += p.at(x, y)[0];
      m.g += p.at(x, y)[1];
      m.b += p.at(x, y)[2];
    }
  m.r /= n, m.g /= n, m.b /= n;
  return m;
}
double Apart(const Mean& a, const Mean& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

class LevelOnScreen : public WindowFixture<::testing::TestWithParam<std::pair<int, int>>> {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    keep_ = std::getenv("DINO_SHOTS_DIR");
    if (keep_) width_ = 960, height_ = 540;
    dir_ = TempDir("levels");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    rt::WindowOptions options;
    options.width = width_;
    options.height = height_;
    options.vsync = false;
    std::string why;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    Gun::ViewSway = false;
  }
  void TearDown() override {
    Gun::ViewSway = true;
    WindowFixture::TearDown();
  }
  rt::Engine& engine() { return host_->engine(); }

  const char* keep_ = nullptr;
  int width_ = 320, height_ = 180;
};

TEST_P(LevelOnScreen, BriefingThenSkyGroundAndACreatureThroughTheScope) {
  const auto [quarry, level] = GetParam();
  const progress::Mission* m = progress::FindMission(quarry, level);
  ASSERT_TRUE(m);
  hunt::StartMission(*m);
  // A fresh install's rifle 1 (a 7.5 degree scope): the herd shows clearly in it.
  rt::Prefs::SetInt("PlayerGuns", 1);
  const std::string scene(m->scene);
  const std::string name = "level" + scene.substr(5);
  ASSERT_TRUE(engine().LoadSceneNow(scene));
  Frames(2);
  Shot(name + "-briefing");

  // Start the hunt as the player does, and look at the nearest creature the set-up switched on.
  engine().FindObjectOfType<GUI_Controller>()->StartBtn();
  engine().FindObjectOfType<BriefingPanel>()->Close();
  Frames(2);
  rt::Object* setup = engine().FindPath("Setup");
  ASSERT_TRUE(setup);
  const rt::Vector3 eye = engine().FindPath("Player/View")->transform().position();
  rt::Object* target = nullptr;
  float nearest = 1e9f;
  for (const auto& c : setup->components())
    for (const rt::FieldInfo* f : c->classInfo().AllFields())
      if (f->type.kind == rt::FieldKind::ObjectRef)
        if (auto* o = *static_cast<rt::Object**>(f->address(*c)); o && o->activeSelf()) {
          const float d = (o->transform().position() - eye).magnitude();
          if (d < nearest) nearest = d, target = o;
        }
  ASSERT_TRUE(target);
  auto* motor = engine().FindObjectOfType<FPSController>();
  const rt::Vector3 body = target->transform().Find("Body")->position();
  // Level with the creature, so that the sky shows above the horizon.
  motor->LookAt({body.x, eye.y, body.z});
  Frames(1);
  const Picture open = Shot(name + "-view");
  EXPECT_GT(
      Apart(MeanOf(open, 0, 0, width_, height_ / 8), MeanOf(open, 0, height_ * 5 / 8, width_ * 2 / 3, height_ * 3 / 4)),
      40)
      << "sky above the ground";

  motor->LookAt(body);
  engine().FindObjectOfType<GunHanddle>()->Zoom();
  Frames(3);
  const Picture scoped = Shot(name + "-scope");
  target->SetActive(false);
  Frames(1);
  const Picture without = Shot(name + "-scope-empty");
  // Pixels round the cross-hairs that the creature's going changes clearly.
  const int cx = width_ / 2, cy = height_ / 2, r = height_ / 10;
  int changed = 0;
  for (int y = cy - r; y < cy + r; ++y)
    for (int x = cx - r; x < cx + r; ++x) {
      const unsigned char *a = scoped.at(x, y), *b = without.at(x, y);
      changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
    }
  EXPECT_GT(changed * 320 * 320 / (width_ * width_), 12)
      << target->name() << " is not seen in the scope at " << nearest << " m";
}

// One mission per level: the night wolves, the plains' herd, the forest stags, the lake's boars,
// the canyon's rabbits, the snow pass's hunters.
INSTANTIATE_TEST_SUITE_P(Levels, LevelOnScreen,
                         ::testing::Values(std::pair{2, 3}, std::pair{1, 3}, std::pair{0, 2}, std::pair{3, 1},
                                           std::pair{1, 2}, std::pair{2, 5}),
                         [](const auto& info) { return "Level" + std::to_string(info.index + 1); });

}  // namespace
