// The main menu in the window: the loading cover, then the menu's widgets over a turning
// Stegosaurus, the level canvas with its locks, the settings, the quit question and the shop,
// wheel and reward box tabs. With
// $DINO_SHOTS_DIR set it runs at 1280x720 and keeps each screen there (the docs' pictures).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "menus/spin_wheel.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"
#include "platform/window/game_window.h"
#include "window/window_support.h"

namespace {

using namespace window_test;

// Orange-red, as the Stegosaurus's plates and the menu's accent are (grass, sky, the hide and
// the glass panels are not).
bool Orange(const unsigned char* c) { return c[0] > 60 && c[0] * 2 > c[1] * 3 && c[0] > c[2] * 2; }
bool Bright(const unsigned char* c) { return c[0] > 215 && c[1] > 215 && c[2] > 190; }

class MainMenuOnScreen : public WindowFixture<> {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    keep_ = std::getenv("DINO_SHOTS_DIR");
    width_ = keep_ ? 1280 : 640;
    height_ = keep_ ? 720 : 360;
    dir_ = TempDir("main-menu");
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_ / "data", {}});
    std::string why;
    rt::WindowOptions options;
    options.width = width_;
    options.height = height_;
    options.vsync = false;
    window_ = rt::GameWindow::Open(*host_, options, &why);
    ASSERT_TRUE(window_) << why;
    ASSERT_EQ(window_->drawableWidth(), width_);
  }
  // A widget's rectangle in the picture's top-down pixels.
  rt::Rect Rect(const std::string& path) {
    rt::Object* o = host_->engine().FindPath(path);
    EXPECT_TRUE(o) << path;
    if (!o) return {};
    rt::Rect r = o->GetComponent<rt::RectTransform>()->ScreenRect();
    r.y = static_cast<float>(height_) - r.yMax();
    return r;
  }
  template <class Test>
  int Count(const Picture& p, const rt::Rect& r, Test test) {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) n += test(p.at(x, y));
    return n;
  }
  void Press(const std::string& path) {
    auto* widgets = host_->engine().GetService<rt::WidgetService>();
    std::string why;
    ASSERT_TRUE(widgets->QueuePress(host_->engine().FindPath(path), &why)) << why;
    Frames(2);
  }
  const char* keep_ = nullptr;
  int width_ = 0, height_ = 0;
};

TEST_F(MainMenuOnScreen, CoverThenMenuWithATurningDinosaurThenItsScreens) {
  ASSERT_TRUE(host_->engine().LoadSceneNow("MainMenu"));
  Frames(2);
  // The cover hides the world: its title in the middle, dark all round.
  const Picture cover = Shot("menu-loading");
  const rt::Rect title = Rect("LoadingCanvas/LoadingMenu/Title");
  EXPECT_GT(Count(cover, title, Bright), 200) << "the title is written";
  const rt::Rect corner{0, 0, static_cast<float>(width_) / 8, static_cast<float>(height_) / 8};
  EXPECT_EQ(Count(cover, corner, Bright), 0);

  host_->engine().FindPath("LoadingCanvas/LoadingMenu")->SetActive(false);
  Frames(2);
  const Picture menu = Shot("menu-main");
  EXPECT_GT(Count(menu, Rect("Canvas/TopBar/CashPanel/CashText"), Bright), 40) << "the balance is written";
  EXPECT_GT(Count(menu, Rect("Canvas/TabStrip/GunShopTab"), Bright), 15) << "the tabs are labelled";
  EXPECT_GT(Count(menu, Rect("Canvas/HuntPanel/HuntButton"), Orange), Rect("Canvas/HuntPanel/HuntButton").width * 20)
      << "the hunt button is orange";
  // The Stegosaurus stands right of the quarry card, its orange plates standing out; nothing of
  // the menu there is orange.
  const rt::Rect card = Rect("Canvas/HuntPanel/Quarries/Stag/Card");
  const rt::Rect stage{card.xMax() + 10, card.y - 40, static_cast<float>(width_) - card.xMax() - 20, card.height + 40};
  const int plates = Count(menu, stage, Orange);
  EXPECT_GT(plates, width_ / 16) << "the Stegosaurus is drawn";
  // It turns: some frames later the same place looks different.
  Frames(40);
  const Picture later = Shot("menu-main-later");
  int changed = 0;
  for (int y = static_cast<int>(stage.y); y < static_cast<int>(stage.yMax()); ++y)
    for (int x = static_cast<int>(stage.x); x < static_cast<int>(stage.xMax()); ++x)
      changed += Orange(menu.at(x, y)) != Orange(later.at(x, y));
  EXPECT_GT(changed, plates / 8) << "the Stegosaurus turns";

  // The level canvas covers the menu; level 1 is open, the others carry their locks.
  Press("Canvas/HuntPanel/HuntButton");
  const Picture levels = Shot("menu-levels");
  const rt::Rect open = Rect("LevelCanvas/Screens/Stag/Grid/Slot1/Button/Number");
  const rt::Rect locked = Rect("LevelCanvas/Screens/Stag/Grid/Slot2/Button/Number");
  EXPECT_GT(Count(levels, open, Orange), 20) << "level 1's number shows";
  EXPECT_EQ(Count(levels, locked, Orange), 0) << "level 2 is under its lock";
  Press("LevelCanvas/Header/BackButton");

  Press("Canvas/TabStrip/SettingsTab");
  const Picture settings = Shot("menu-settings");
  EXPECT_GT(Count(settings, Rect("Canvas/SettingsPanel/AudioGraphics/QualityMedium"), Bright), 30);
  Press("Canvas/TabStrip/HuntTab");
  Press("Canvas/TopBar/QuitButton");
  const Picture quit = Shot("menu-quit");
  EXPECT_GT(Count(quit, Rect("Canvas/QuitPanel/Dialog/Question"), Bright), 100);
}

// Near a colour (the slots are flat discs; their labels are dark ink and stay out of the count).
bool Near(const unsigned char* c, rt::Color want) {
  auto close = [](unsigned char v, float w) { return std::abs(static_cast<int>(v) - static_cast<int>(w * 255)) < 40; };
  return close(c[0], want.r) && close(c[1], want.g) && close(c[2], want.b);
}

TEST_F(MainMenuOnScreen, TheWheelTurnsOnScreenAndRestsOnTheDrawnSlot) {
  ASSERT_TRUE(host_->engine().LoadSceneNow("MainMenu"));
  Frames(2);
  host_->engine().FindPath("LoadingCanvas/LoadingMenu")->SetActive(false);
  Press("Canvas/TabStrip/SpinWheelTab");
  const std::string wheel = "Canvas/SpinWheelPanel/Content/Wheel";
  auto colour = [&](int slot) {
    return host_->engine().FindPath(wheel + "/Slot" + std::to_string(slot))->GetComponent<rt::Image>()->color;
  };
  // Under the pointer: slot 0's place before any turn, a little inside it so the label's ink
  // leaves room for the disc's colour.
  const rt::Rect top = Rect(wheel + "/Slot0");
  const rt::Rect probe{top.x + top.width * 0.3f, top.y + top.height * 0.08f, top.width * 0.4f, top.height * 0.2f};
  const float area = probe.width * probe.height;
  const Picture still = Shot("menu-wheel-still");
  EXPECT_GT(Count(still, probe, [&](auto c) { return Near(c, colour(0)); }), area / 2) << "slot 0 starts at the top";

  // Turned by hand a quarter anticlockwise: slot 2, at the right before, comes to the top.
  host_->engine().FindPath(wheel)->transform().SetLocalEulerAngles({0, 0, 90});
  const Picture quarter = Shot("menu-wheel-quarter");
  EXPECT_GT(Count(quarter, probe, [&](auto c) { return Near(c, colour(2)); }), area / 2) << "slot 2 is on top";
  EXPECT_LT(Count(quarter, probe, [&](auto c) { return Near(c, colour(0)); }), area / 10);
  host_->engine().FindPath(wheel)->transform().SetLocalEulerAngles({0, 0, 0});

  // A free spin: mid-turn the wheel stands at neither end; at rest the drawn slot is on top.
  Press("Canvas/SpinWheelPanel/Content/SpinButton");
  auto* spin = host_->engine().FindPath(wheel)->GetComponent<SpinWheel>();
  ASSERT_TRUE(spin->spinning);
  Frames(50);
  Shot("menu-wheel-spinning");
  const float mid = host_->engine().FindPath(wheel)->transform().localEulerAngles().z;
  EXPECT_TRUE(spin->spinning);
  EXPECT_GT(mid, 1.0f) << "it has turned";
  Frames(90);
  ASSERT_FALSE(spin->spinning);
  host_->engine().FindPath("Canvas/SpinWheelPanel/RewardPanel")->SetActive(false);  // to see the wheel
  const Picture rest = Shot("menu-wheel-rest");
  const int drawn = spin->itemNumber;
  EXPECT_GT(Count(rest, probe, [&](auto c) { return Near(c, colour(drawn)); }), area / 2)
      << "slot " << drawn << " rests under the pointer";
}

TEST_F(MainMenuOnScreen, ShopWheelAndBoxTabsShowTheirWidgets) {
  ASSERT_TRUE(host_->engine().LoadSceneNow("MainMenu"));
  Frames(2);
  host_->engine().FindPath("LoadingCanvas/LoadingMenu")->SetActive(false);

  // A fresh install: the shop opens on rifle 1, its hunting button orange and bare; a page on,
  // rifle 2's sits under its lock, whose buy button is orange instead.
  Press("Canvas/TabStrip/GunShopTab");
  const Picture shop = Shot("menu-shop");
  const std::string content = "Canvas/GunShopPanel/Content/";
  const rt::Rect choose1 = Rect(content + "Buttons/Rifle1/ChooseButton");
  EXPECT_GT(Count(shop, choose1, Orange), choose1.width * choose1.height / 2) << "rifle 1 can be chosen";
  EXPECT_GT(Count(shop, Rect(content + "Rifles/Rifle1/Name"), Orange), 40) << "its name shows";
  Press(content + "Details/Rifle1/NextButton");
  const Picture page2 = Shot("menu-shop-locked");
  const rt::Rect choose2 = Rect(content + "Buttons/Rifle2/ChooseButton");
  EXPECT_LT(Count(page2, choose2, Orange), choose2.width * choose2.height / 10) << "rifle 2 is locked";
  const rt::Rect buy2 = Rect(content + "Buttons/Rifle2/Lock/BuyButton");
  EXPECT_GT(Count(page2, buy2, Orange), buy2.width * buy2.height / 2) << "the buy button shows over it";

  // The wheel's prize labels and its countdown are written.
  Press("Canvas/TabStrip/SpinWheelTab");
  const Picture wheel = Shot("menu-wheel");
  EXPECT_GT(Count(wheel, Rect("Canvas/SpinWheelPanel/Content/Clock/Time"), Bright), 40) << "the countdown shows";
  EXPECT_GT(Count(wheel, Rect("Canvas/SpinWheelPanel/Content/SpinButton"), Orange),
            Rect("Canvas/SpinWheelPanel/Content/SpinButton").width * 20);

  // The box is ready on a fresh install.
  Press("Canvas/TabStrip/RewardBoxTab");
  const Picture box = Shot("menu-box");
  EXPECT_EQ(host_->engine().FindPath("Canvas/RewardBoxPanel/Content/Box/Label")->GetComponent<rt::Text>()->text,
            "Ready!");
  EXPECT_GT(Count(box, Rect("Canvas/RewardBoxPanel/Content/Box/Label"), Bright), 40) << "Ready! is written";
  EXPECT_GT(Count(box, Rect("Canvas/RewardBoxPanel/Content/RateButton/Label"), Bright), 30) << "the rating button";

  // Opened, it says "+100 CASH" in the top bar, clear of the box, its texts, the bar and the
  // links, and the top bar's balance shows the 100 at once.
  Press("Canvas/RewardBoxPanel/Content/Box");
  Frames(1);
  const Picture opened = Shot("menu-box-opened");
  const rt::Rect cash = Rect("Canvas/CashEffect");
  EXPECT_GT(Count(opened, Rect("Canvas/CashEffect/Label"), Bright), 60) << "+100 CASH is written";
  const auto overlap = [](const rt::Rect& a, const rt::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
  };
  for (const char* other : {"Canvas/RewardBoxPanel", "Canvas/TopBar/CashPanel", "Canvas/TopBar/VideoButton",
                            "Canvas/TopBar/Title", "Canvas/Links/RateLink", "Canvas/TabStrip/HuntTab"})
    EXPECT_FALSE(overlap(cash, Rect(other))) << "the cash covers " << other;
  EXPECT_EQ(rt::FindText(*host_->engine().FindPath("Canvas/TopBar/CashPanel/CashText"))->text, "10100");

  // After the free spin its button is switched off (no longer orange) and says how long.
  Press("Canvas/TabStrip/SpinWheelTab");
  Press("Canvas/SpinWheelPanel/Content/SpinButton");
  Frames(150);
  Press("Canvas/SpinWheelPanel/RewardPanel/CollectButton");
  Frames(160);
  const Picture waiting = Shot("menu-wheel-waiting");
  const rt::Rect spin = Rect("Canvas/SpinWheelPanel/Content/SpinButton");
  EXPECT_LT(Count(waiting, spin, Orange), spin.width * 5) << "the free spin looks switched off";
  EXPECT_EQ(rt::FindText(*host_->engine().FindPath("Canvas/SpinWheelPanel/Content/SpinButton"))
                ->text.rfind("FREE SPIN IN ", 0),
            0u)
      << "the time left";
}

}  // namespace
