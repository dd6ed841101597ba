// The kill counter's success wait: a pause once the target is reached piles up no routines
// however long it lasts, and the hunt is still won two seconds of play after the target.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"

namespace {

class KillCounter : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = std::filesystem::temp_directory_path() / ("dinoscope-kill-counter-" + std::to_string(::getpid()));
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    VuvureCounter::totalanimals = 2;
    GUI_Controller::time_Limit = 40;
    rt::RegisterSceneFile(engine(), "hunt", DINO_SOURCE_DIR "/tests/scenarios/fixtures/hunt.json");
    ASSERT_TRUE(engine().LoadSceneNow("hunt"));
  }
  void TearDown() override {
    host_->Quit();
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  rt::Engine& engine() { return host_->engine(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().Frame(1.0f / 60);
  }
  void Press(const char* path) {
    auto* widgets = engine().GetService<rt::WidgetService>();
    std::string why;
    ASSERT_TRUE(widgets->QueuePress(engine().FindPath(path), &why)) << path << ": " << why;
    Frames(1);
  }
  bool Active(const char* path) { return engine().FindPath(path)->activeInHierarchy(); }

  std::filesystem::path dir_;
  std::unique_ptr<rt::GameHost> host_;
};

TEST_F(KillCounter, APauseInTheSuccessWaitPilesUpNoRoutinesAndTheHuntIsStillWon) {
  Press("Canvas/Briefing/StartButton");
  Frames(60);
  ASSERT_FALSE(GUI_Controller::gameover);
  VuvureCounter::killedanimals = 2;
  Frames(30);  // half a second of the two-second wait
  ASSERT_TRUE(GUI_Controller::timerstop);
  Press("Canvas/PauseButton");
  const std::size_t paused = engine().routineCount();
  // A minute on the pause menu: the game clock stands still, the frames go on.
  Frames(3600);
  EXPECT_LE(engine().routineCount(), paused + 2);
  EXPECT_FALSE(Active("Canvas/MissionCom"));
  Press("Canvas/PauseMenu/ResumeButton");
  // The rest of the wait (1.5 s) after the resume: won then, not before.
  Frames(80);
  EXPECT_FALSE(Active("Canvas/MissionCom"));
  Frames(20);
  EXPECT_TRUE(GUI_Controller::missionsuccess);
  EXPECT_TRUE(Active("Canvas/MissionCom"));
}

}  // namespace
