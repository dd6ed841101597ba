// The settings panel's desktop settings in the window: the display mode and vsync applied to the
// window at once, the look upside down, the hip view, a rebound key; all of them still there
// after the game quits and starts again, and the hip view given to the hunt's camera.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "hunt/controls/key_bindings.h"
#include "hunt/rules/mission_start.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/kit/fps_camera.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/widgets.h"
#include "progress/keys.h"
#include "progress/missions.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

class SettingsOnScreen : public WindowFixture<> {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = TempDir("settings");
    Start();
  }
  // The game as it starts: a fresh process state on the same data folder, a window, the menu.
  void Start() {
    if (host_) host_->Quit();
    window_.reset();
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_ / "data", {}});
    rt::WindowOptions options;
    options.width = 640;
    options.height = 360;
    std::string why;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_TRUE(host_->engine().LoadSceneNow("MainMenu"));
    host_->engine().FindPath("LoadingCanvas/LoadingMenu")->SetActive(false);
    Frames(2);
    Press("Canvas/TabStrip/SettingsTab");
  }
  void Press(const std::string& path) {
    std::string why;
    ASSERT_TRUE(host_->engine().GetService<rt::WidgetService>()->QueuePress(host_->engine().FindPath(path), &why))
        << why;
    Frames(2);
  }
  std::string Label(const std::string& path) {
    rt::Object* o = host_->engine().FindPath("Canvas/SettingsPanel/" + path + "/Label");
    return o ? o->GetComponent<rt::Text>()->text : "(missing " + path + ")";
  }
  std::string Value(const std::string& path) {
    rt::Object* o = host_->engine().FindPath("Canvas/SettingsPanel/" + path + "/Value");
    return o ? o->GetComponent<rt::Text>()->text : "(missing " + path + ")";
  }
};

TEST_F(SettingsOnScreen, AreAppliedAndSurviveARestart) {
  EXPECT_EQ(Label("AudioGraphics/DisplayMode"), "DISPLAY: WINDOW");
  EXPECT_EQ(Label("AudioGraphics/Vsync"), "VSYNC: ON");
  EXPECT_TRUE(window_->vsync());
  Shot("menu-settings-display");
  // The Low preset does without vsync too, whatever the setting.
  Press("Canvas/SettingsPanel/AudioGraphics/QualityLow");
  EXPECT_FALSE(window_->vsync());
  Press("Canvas/SettingsPanel/AudioGraphics/QualityHigh");
  EXPECT_TRUE(window_->vsync());

  Press("Canvas/SettingsPanel/SubTabs/ControlsTab");
  Press("Canvas/SettingsPanel/Controls/InvertY");
  EXPECT_EQ(Label("Controls/InvertY"), "INVERT Y: ON");
  host_->engine()
      .FindPath("Canvas/SettingsPanel/Controls/Rows/FieldOfView/Bar")
      ->GetComponent<rt::Scrollbar>()
      ->SetValue(1);
  Frames(1);
  EXPECT_EQ(Value("Controls/Rows/FieldOfView"), "90\u00B0");
  // The fire key waits for a key, then takes it; the key that had it before swaps.
  Press("Canvas/SettingsPanel/Controls/Keys/Fire");
  EXPECT_EQ(Label("Controls/Keys/Fire"), "FIRE: PRESS A KEY");
  auto* input = host_->engine().GetService<rt::InputService>();
  input->KeyDown(rt::Key::R);
  Frames(1);
  input->KeyUp(rt::Key::R);
  Frames(1);
  EXPECT_EQ(Label("Controls/Keys/Fire"), "FIRE: R");
  EXPECT_EQ(Label("Controls/Keys/Reload"), "RELOAD: LEFT MOUSE");
  Shot("menu-settings-controls");
  // Esc, the back key, gives up waiting and binds nothing (and leaves the settings, as Back does).
  Press("Canvas/SettingsPanel/Controls/Keys/Scope");
  input->KeyDown(rt::Key::Escape);
  Frames(1);
  input->KeyUp(rt::Key::Escape);
  Frames(1);
  EXPECT_EQ(Label("Controls/Keys/Scope"), "SCOPE: RIGHT MOUSE");
  EXPECT_FALSE(KeyBindings::Bind(KeyBindings::Action::Scope, rt::Key::Escape));

  Press("Canvas/TabStrip/SettingsTab");
  Press("Canvas/SettingsPanel/SubTabs/AudioGraphicsTab");
  Press("Canvas/SettingsPanel/AudioGraphics/DisplayMode");
  Press("Canvas/SettingsPanel/AudioGraphics/Vsync");
  EXPECT_EQ(Label("AudioGraphics/DisplayMode"), "DISPLAY: FULLSCREEN");
  EXPECT_EQ(Label("AudioGraphics/Vsync"), "VSYNC: OFF");
  EXPECT_TRUE(window_->fullscreen()) << "the window goes full-screen at once";
  EXPECT_FALSE(window_->vsync()) << "and stops waiting for the screen";

  Start();
  EXPECT_EQ(Label("AudioGraphics/DisplayMode"), "DISPLAY: FULLSCREEN");
  EXPECT_EQ(Label("AudioGraphics/Vsync"), "VSYNC: OFF");
  EXPECT_EQ(Label("Controls/InvertY"), "INVERT Y: ON");
  EXPECT_EQ(Value("Controls/Rows/FieldOfView"), "90\u00B0");
  EXPECT_EQ(Label("Controls/Keys/Fire"), "FIRE: R");
  EXPECT_EQ(rt::Prefs::GetInt(keys::kFullscreen), 1);
  EXPECT_EQ(rt::Prefs::GetInt(keys::kVsync), 0);

  // The hunt's camera takes the hip view.
  const progress::Mission* m = progress::FindMission(0, 1);
  hunt::StartMission(*m);
  ASSERT_TRUE(host_->engine().LoadSceneNow(std::string(m->scene)));
  Frames(2);
  FPSCamera* camera = FPSCamera::Active(&host_->engine());
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->NormalFieldOfView, 90);
  EXPECT_EQ(camera->FieldOfView, 90);

  // Reset puts every key back.
  KeyBindings::ResetAll();
  EXPECT_EQ(KeyBindings::KeyOf(KeyBindings::Action::Fire), rt::Key::Mouse0);
  EXPECT_EQ(KeyBindings::KeyOf(KeyBindings::Action::Reload), rt::Key::R);
}

// The menu's links go to the desktop's link opener (xdg-open, through SDL_OpenURL), with their
// address as given. It runs apart from the game, so its line is waited for.
TEST_F(SettingsOnScreen, LinksOpenInTheDesktopsBrowser) {
  const auto seen = StubLinkOpener(dir_);
  Press("Canvas/Links/PrivacyLink");
  std::string line;
  for (int i = 0; i < 200 && line.empty(); ++i) {
    std::ifstream in(seen);
    std::getline(in, line);
    if (line.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(line, "https://dinoscope.game/privacy");
}

}  // namespace
