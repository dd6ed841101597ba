// The gamepad in the window, through SDL's virtual joystick (a pad in software that reaches the
// game as a plugged-in one does): the focus it shows and moves on the main menu and the press of
// its A button; and a whole hunt played with the pad alone, from the briefing's start button to
// the result.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "bot/hunting_bot.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/mission_start.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/input/virtual_pad.h"
#include "platform/kit/gun.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "progress/keys.h"
#include "progress/missions.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

bool Focus(const unsigned char* c) { return c[0] > 230 && c[1] > 180 && c[1] < 230 && c[2] < 110; }

// Pixels passing `test` in `r` (top-down) but not in `r` shrunk by 10 on each side.
int CountInBand(const Picture& p, const rt::Rect& r, bool (*test)(const unsigned char*)) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(p.height, static_cast<int>(r.yMax())); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(p.width, static_cast<int>(r.xMax())); ++x) {
      const bool inner = x > r.x + 10 && x < r.xMax() - 10 && y > r.y + 10 && y < r.yMax() - 10;
      n += !inner && test(p.at(x, y));
    }
  return n;
}

class PadInTheWindow : public WindowFixture<> {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    dir_ = TempDir("gamepad");
    StubLinkOpener(dir_);  // the focus may land on a link
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_ / "data", {}});
    rt::WindowOptions options;
    options.width = 480;
    options.height = 270;
    options.vsync = false;
    std::string why;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    pad_ = rt::VirtualPad::Plug(&why);
    ASSERT_TRUE(pad_) << why;
    Frames(2);
    ASSERT_EQ(rt::Log::Count("gamepad: Virtual Controller") + rt::Log::Count("gamepad: Virtual Joystick"), 1)
        << "the window opens the pad";
  }
  void TearDown() override {
    pad_.reset();
    WindowFixture::TearDown();
  }
  // A button pressed and let go, each taking a frame to arrive, as a person's would.
  void Tap(rt::Key key) {
    pad_->SetButton(key, true);
    Frames(2);
    pad_->SetButton(key, false);
    Frames(2);
  }
  rt::Vector2 FocusCentre() {
    const rt::Object* f = host_->engine().GetService<rt::WidgetService>()->focused();
    return f ? f->GetComponent<rt::RectTransform>()->ScreenRect().center() : rt::Vector2{-1, -1};
  }
  std::unique_ptr<rt::VirtualPad> pad_;
};

TEST_F(PadInTheWindow, TheCrossMovesAVisibleFocusAndAPressesIt) {
  ASSERT_TRUE(host_->engine().LoadSceneNow("MainMenu"));
  host_->engine().FindPath("LoadingCanvas/LoadingMenu")->SetActive(false);
  Frames(2);
  auto* widgets = host_->engine().GetService<rt::WidgetService>();
  EXPECT_EQ(widgets->focused(), nullptr) << "no focus before the pad is used";
  const Picture before = Shot("before");

  Tap(rt::Key::PadA);  // shows the focus, presses nothing
  rt::Object* first = widgets->focused();
  ASSERT_TRUE(first);
  // The frame lies just outside the button: top-down pixels of the band round it.
  rt::Rect r = first->GetComponent<rt::RectTransform>()->ScreenRect();
  r = {r.x - 8, static_cast<float>(before.height) - r.yMax() - 8, r.width + 16, r.height + 16};
  const Picture shown = Shot("shown");
  EXPECT_GT(CountInBand(shown, r, Focus), CountInBand(before, r, Focus) + static_cast<int>(r.width))
      << "the focused button has a bright frame";

  // Right and down move it to a button that way; the pad's left stick does the same as the cross.
  const rt::Vector2 at = FocusCentre();
  Tap(rt::Key::PadRight);
  const rt::Vector2 right = FocusCentre();
  EXPECT_GT(right.x, at.x);
  pad_->SetStick(false, {0, -1});
  Frames(3);
  pad_->SetStick(false, {});
  Frames(2);
  EXPECT_LT(FocusCentre().y, right.y);

  // A presses the focused button.
  rt::Object* target = widgets->focused();
  ASSERT_TRUE(target);
  int pressed = 0;
  target->GetComponent<rt::Button>()->onClick.AddListener([&] { ++pressed; });
  Tap(rt::Key::PadA);
  EXPECT_EQ(pressed, 1);

  // The mouse takes over: the focus hides.
  auto* input = host_->engine().GetService<rt::InputService>();
  input->PointerDown({1, 1});
  Frames(1);
  input->PointerUp({1, 1});
  Frames(1);
  EXPECT_EQ(widgets->focused(), nullptr);
}

TEST_F(PadInTheWindow, APadAlonePlaysAHuntToAWin) {
  const progress::Mission* m = progress::FindMission(0, 1);
  ASSERT_TRUE(m);
  rt::Random::Seed(1001);
  Gun::ViewSway = true;
  rt::Prefs::SetInt(keys::kPlayerGuns, 1);
  rt::Prefs::SetInt(keys::kSelectedAnimal, m->quarry);
  hunt::StartMission(*m);
  ASSERT_TRUE(host_->engine().LoadSceneNow(std::string(m->scene)));
  bot::HuntingBot* player = bot::HuntingBot::Install(host_->engine(), bot::HuntingBot::PrefixOfQuarry(m->quarry));
  ASSERT_TRUE(player);
  player->UsePad(pad_.get());
  const long frames = static_cast<long>((m->seconds + 10) * 60);
  for (long f = 0; f < frames && !player->finished(); ++f) window_->Frame(1.0f / 60);
  const bot::BotStats s = player->stats();
  bot::HuntingBot::Uninstall(host_->engine(), player);
  EXPECT_GE(s.startedAt, 0) << "the start button was never pressed";
  EXPECT_GT(s.shots, 0);
  EXPECT_GE(s.wonAt, 0) << "not won: " << VuvureCounter::killedanimals << " of " << m->kills << " killed, " << s.shots
                        << " shots";
  EXPECT_TRUE(GUI_Controller::missionsuccess);
}

// A pad pulled out while a button and a trigger are held lets go of both: nothing stays down.
TEST_F(PadInTheWindow, UnpluggedItLetsGoOfWhatItHeld) {
  auto* input = host_->engine().GetService<rt::InputService>();
  pad_->SetButton(rt::Key::PadX, true);
  pad_->SetButton(rt::Key::PadRightTrigger, true);
  pad_->SetStick(true, {1, 0});
  Frames(2);
  EXPECT_TRUE(input->GetKey(rt::Key::PadX));
  EXPECT_TRUE(input->GetKey(rt::Key::PadRightTrigger));
  EXPECT_GT(input->GetAxis(rt::kPadRightX), 0.9f);
  pad_.reset();
  Frames(2);
  EXPECT_FALSE(input->GetKey(rt::Key::PadX));
  EXPECT_FALSE(input->GetKey(rt::Key::PadRightTrigger));
  EXPECT_EQ(input->GetAxis(rt::kPadRightX), 0.0f);
}

}  // namespace
