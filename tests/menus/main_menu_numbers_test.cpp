// The numbers of the real main menu, read from its scene and pinned as tables: the seven rifles'
// prices (as labelled and as charged), every wheel slot's prize (label, icon, what it pays), the
// wheel's easing curves sampled over a turn, and the waits that lock its screens.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "menus/spin_wheel.h"
#include "menus/time_rewards.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/widgets.h"

namespace {

constexpr float kDt = 1.0f / 60;

class MainMenuNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = std::filesystem::temp_directory_path() / ("dinoscope-menu-numbers-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    host_ = std::make_unique<rt::GameHost>(rt::HostOptions{dir_, {}});
    ASSERT_TRUE(engine().LoadSceneNow("MainMenu")) << engine().lastLoadError();
    Seconds(6.1);  // the loading cover goes
  }
  void TearDown() override {
    host_->Quit();
    host_.reset();
    std::filesystem::remove_all(dir_);
  }
  rt::Engine& engine() { return host_->engine(); }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine().Frame(kDt);
  }
  rt::Object& At(const std::string& path) {
    rt::Object* o = engine().FindPath(path);
    EXPECT_TRUE(o) << path;
    return *o;
  }
  std::string TextAt(const std::string& path) {
    rt::Text* t = rt::FindText(At(path));
    return t ? t->text : "(no label on " + path + ")";
  }
  SpinWheel& Wheel() { return *At("Canvas/SpinWheelPanel/Content/Wheel").GetComponent<SpinWheel>(); }

  std::filesystem::path dir_;
  std::unique_ptr<rt::GameHost> host_;
};

TEST_F(MainMenuNumbers, EachRifleIsLabelledAndChargedAtItsPrice) {
  struct Row {
    int rifle, price;
  } rows[] = {{1, 500}, {2, 1500}, {3, 3000}, {4, 5000}, {5, 8000}, {6, 12000}, {7, 18000}};
  for (const Row& r : rows) {
    SCOPED_TRACE("rifle " + std::to_string(r.rifle));
    const std::string n = std::to_string(r.rifle), p = std::to_string(r.price);
    const std::string buttons = "Canvas/GunShopPanel/Content/Buttons/Rifle" + n + "/Lock/BuyButton";
    EXPECT_EQ(TextAt(buttons), "$ " + p);
    EXPECT_EQ(TextAt("Canvas/GunShopPanel/Content/Details/Rifle" + n + "/Price"), "PRICE  $ " + p);
    const rt::Event& buy = At(buttons).GetComponent<rt::Button>()->onClick;
    rt::Object& notEnough = At("Canvas/GunShopPanel/NotEnoughCash");
    // One short of the price buys nothing; the price itself buys the rifle and leaves nothing.
    rt::Prefs::SetString("Gun" + n, "false");
    rt::Prefs::SetInt("Earnings", r.price - 1);
    buy.Invoke();
    EXPECT_TRUE(notEnough.activeSelf());
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), r.price - 1);
    EXPECT_EQ(rt::Prefs::GetString("Gun" + n), "false");
    notEnough.SetActive(false);
    rt::Prefs::SetInt("Earnings", r.price);
    buy.Invoke();
    EXPECT_FALSE(notEnough.activeSelf());
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), 0);
    EXPECT_EQ(rt::Prefs::GetString("Gun" + n), "true");
  }
}

TEST_F(MainMenuNumbers, EachWheelSlotShowsAndPaysItsPrize) {
  struct Row {
    int kind;
    const char* label;   // on the slot
    const char* icon;    // shown on the reward panel
    const char* won;     // the icon's amount
    int coins, balance;  // what collecting adds to "Coins" and to "Earnings"
  } rows[] = {
      {1, "10\nENERGY", "Energy", "10 ENERGY", 10, 0}, {2, "100\nGOLD", "Gold", "100 GOLD", 100, 0},
      {3, "50\nCASH", "Cash", "50 CASH", 50, 50},      {4, "100\nGOLD", "Gold", "100 GOLD", 100, 0},
      {5, "1\nGRENADE", "Gernade", "1 GRENADE", 1, 0}, {6, "10\nENERGY", "Energy", "10 ENERGY", 10, 0},
      {7, "50\nCASH", "Cash", "50 CASH", 50, 50},      {8, "1\nGRENADE", "Gernade", "1 GRENADE", 1, 0},
  };
  SpinWheel& wheel = Wheel();
  ASSERT_EQ(wheel.prize.size(), std::size(rows));
  for (std::size_t slot = 0; slot < std::size(rows); ++slot) {
    const Row& r = rows[slot];
    SCOPED_TRACE("slot " + std::to_string(slot));
    EXPECT_EQ(wheel.prize[slot], r.kind);
    EXPECT_EQ(TextAt("Canvas/SpinWheelPanel/Content/Wheel/Slot" + std::to_string(slot) + "/Label"), r.label);
    rt::Object* icon = wheel.IconOf(r.kind);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->name(), r.icon);
    EXPECT_EQ(TextAt(icon->path() + "/Amount"), r.won);
    rt::Prefs::SetInt("Coins", 1000);
    rt::Prefs::SetInt("Earnings", 1000);
    wheel.itemNumber = static_cast<int>(slot);
    wheel.OnCollect();
    EXPECT_EQ(rt::Prefs::GetInt("Coins"), 1000 + r.coins);
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), 1000 + r.balance);
  }
}

TEST_F(MainMenuNumbers, TheWheelsCurvesTurnAsDesigned) {
  // The share of the turn done at each share of its time: a fast start (the first two curves)
  // or an even ease in and out (the third), all at rest at the end.
  const float times[] = {0, 0.25f, 0.5f, 0.75f, 1};
  const float expected[][5] = {
      {0, 0.4375f, 0.75f, 0.9375f, 1},
      {0, 0.578125f, 0.875f, 0.984375f, 1},
      {0, 0.15625f, 0.5f, 0.84375f, 1},
  };
  const SpinWheel& wheel = Wheel();
  ASSERT_EQ(wheel.animationCurves.size(), std::size(expected));
  for (std::size_t c = 0; c < std::size(expected); ++c)
    for (std::size_t i = 0; i < std::size(times); ++i)
      EXPECT_NEAR(wheel.animationCurves[c].Evaluate(times[i]), expected[c][i], 1e-5)
          << "curve " << c << " at " << times[i];
}

TEST_F(MainMenuNumbers, TheWaitsThatLockTheScreens) {
  // A gold spin locks gold spins for 5 s; the reward panel's sparks go 2.5 s after a collect.
  rt::Object& tab = At("Canvas/SpinWheelPanel");
  tab.SetActive(true);
  engine().Frame(kDt);
  SpinWheel& wheel = Wheel();
  rt::Prefs::SetInt("Earnings", 100);
  wheel.OnGoldSpin();
  EXPECT_EQ(wheel.goldSpin, 1);
  Seconds(4.9);
  EXPECT_EQ(wheel.goldSpin, 1);
  wheel.OnGoldSpin();
  EXPECT_EQ(rt::Prefs::GetInt("Earnings"), 90);
  Seconds(0.2);
  EXPECT_EQ(wheel.goldSpin, 0);
  wheel.OnCollect();
  rt::Object& sparks = At("Canvas/SpinWheelPanel/Particles");
  Seconds(2.4);
  EXPECT_TRUE(sparks.activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(sparks.activeSelf());
  // The reward box fills again an hour after it is opened.
  EXPECT_EQ(At("Canvas/RewardBoxPanel/Content/Box").GetComponent<TimeRewards>()->msToWait, 3600000);
}

}  // namespace
