// The windowed game on a virtual display: what a screenshot shows, and SDL's mouse and touch
// events reaching the screen's buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>

#include "demo/demo_walker.h"
#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/host/game_host.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/canvas.h"
#include "platform/window/game_window.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

TEST(Window, DemoScreenshotShowsSkyAboveGround) {
  const auto dir = TempDir("shot");
  const auto file = dir / "demo.png";
  GameRun r = Game("--data-dir " + (dir / "data").string() + " --scene Demo --size 320x180 --frames 3 --screenshot " +
                   file.string() + " --fps");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("frame time: median "), std::string::npos) << r.output;
  Picture p;
  ASSERT_TRUE(Load(file, &p)) << r.output;
  ASSERT_EQ(p.width, 320);
  ASSERT_EQ(p.height, 180);
  // Sky across most of the top rows (a hill may rise into a corner), grass across the bottom.
  for (int y : {0, 10}) EXPECT_GT(ShareOfRow(p, y, 2), 0.75) << "row " << y;
  for (int y : {p.height - 1, p.height - 20}) EXPECT_GT(ShareOfRow(p, y, 1), 0.9) << "row " << y;
  // The sky is a gradient, lighter towards the horizon, not one flat colour.
  EXPECT_GT(p.at(p.width / 2, 30)[0], p.at(p.width / 2, 0)[0]);
  std::filesystem::remove_all(dir);
}

// A host with its window open on a scene of the fixtures.
class WindowedScene : public WindowFixture<> {
 protected:
  void Open(const std::string& fixture) {
    dir_ = TempDir("window");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    rt::RegisterSceneFile(host_->engine(), "Fixture", kFixtures + "/" + fixture);
    std::string why;
    rt::WindowOptions options;
    options.width = 640;
    options.height = 360;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(host_->engine().LoadSceneNow("Fixture"));
    Frames(1);
  }
  // The centre of a widget in window units, top-down (as SDL's events give it).
  SDL_Point WindowPoint(const std::string& path) {
    rt::Object* o = host_->engine().FindPath(path);
    auto* rect = o ? o->GetComponent<rt::RectTransform>() : nullptr;
    EXPECT_TRUE(rect) << path;
    if (!rect) return {0, 0};
    const rt::Rect r = rect->ScreenRect();
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const float sx = 640.0f / window_->drawableWidth(), sy = 360.0f / window_->drawableHeight();
    return {static_cast<int>(cx * sx), static_cast<int>((window_->drawableHeight() - cy) * sy)};
  }
  bool Paused(const std::string& walker) {
    auto* w = host_->engine().Find(walker)->GetComponent<DemoWalker>();
    return rt::FieldToText(*w, *w->classInfo().FindField("paused")) == "true";
  }
};

void PushMouseButton(Uint32 type, SDL_Point at, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = at.x;
  e.button.y = at.y;
  SDL_PushEvent(&e);
}

void PushFinger(Uint32 type, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = 7;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

TEST_F(WindowedScene, MouseClickPressesTheButtonUnderIt) {
  ASSERT_NO_FATAL_FAILURE(Open("two_buttons.json"));
  const SDL_Point left = WindowPoint("Canvas/LeftButton");
  PushMouseButton(SDL_MOUSEBUTTONDOWN, left);
  Frames(1);
  PushMouseButton(SDL_MOUSEBUTTONUP, left);
  Frames(1);
  EXPECT_TRUE(Paused("Left"));
  EXPECT_FALSE(Paused("Right"));
  // A click between the buttons presses neither.
  PushMouseButton(SDL_MOUSEBUTTONDOWN, {320, 180});
  PushMouseButton(SDL_MOUSEBUTTONUP, {320, 180});
  Frames(3);
  EXPECT_TRUE(Paused("Left"));
  EXPECT_FALSE(Paused("Right"));
}

TEST_F(WindowedScene, FingerTapPressesOnceDespiteItsMouseCopy) {
  ASSERT_NO_FATAL_FAILURE(Open("two_buttons.json"));
  const SDL_Point right = WindowPoint("Canvas/RightButton");
  const float fx = (right.x + 0.5f) / 640.0f, fy = (right.y + 0.5f) / 360.0f;
  rt::Log::Clear();
  // What SDL sends for a tap: the finger, and a mouse copy of it marked as coming from touch.
  PushFinger(SDL_FINGERDOWN, fx, fy);
  PushMouseButton(SDL_MOUSEBUTTONDOWN, right, SDL_TOUCH_MOUSEID);
  Frames(1);
  PushFinger(SDL_FINGERUP, fx, fy);
  PushMouseButton(SDL_MOUSEBUTTONUP, right, SDL_TOUCH_MOUSEID);
  Frames(2);
  // Pressed twice, the walker would have paused and resumed.
  EXPECT_TRUE(Paused("Right"));
  EXPECT_EQ(rt::Log::Count("walk paused"), 1);
  EXPECT_EQ(rt::Log::Count("walk resumed"), 0);
  EXPECT_FALSE(Paused("Left"));
}

}  // namespace
