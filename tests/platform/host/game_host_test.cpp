// The game's process state: it always starts, keeps progress across quits, and plays the demo.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>

#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/look/notice_look.h"
#include "platform/prefs/prefs.h"

namespace {

// The notice the host describes for the screen's renderer.
std::string NoticeFor(const rt::Engine& engine) {
  const auto* source = rt::LookSource<rt::NoticeLook>::Of(&engine);
  if (!source) return "(no notice source)";
  rt::NoticeLook look{"left over"};
  source->Describe(look);
  return look.text;
}

std::filesystem::path TempDir(const char* name) {
  auto dir = std::filesystem::temp_directory_path() /
             (std::string("dinoscope-host-") + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(GameHost, ADamagedStoreIsMovedAsideAndTheGameStillStarts) {
  rt::Log::SetEcho(false);
  auto dir = TempDir("damaged");
  {
    std::ofstream f(dir / "prefs.db", std::ios::binary);
    f << "this is not a database, just bytes a crash might leave";
  }
  {
    rt::GameHost host({dir, {}});
    ASSERT_TRUE(host.engine().LoadSceneNow("Demo"));
    for (int i = 0; i < 120; ++i) host.engine().Frame(1.0f / 60);
    rt::Prefs::SetInt("Earnings", 600);
  }
  bool movedAside = false;
  for (auto& e : std::filesystem::directory_iterator(dir))
    movedAside = movedAside || e.path().filename().string().find("corrupt") != std::string::npos;
  EXPECT_TRUE(movedAside);
  // What the game wrote before quitting is there on the next start.
  rt::GameHost again({dir, {}});
  EXPECT_EQ(rt::Prefs::GetInt("Earnings"), 600);
  again.Quit();
  std::filesystem::remove_all(dir);
}

// The window's notice comes from here: a data folder that can't hold a store still starts
// the game, and says that progress is not saved.
TEST(GameHost, AStoreThatCannotBeSavedSaysSoForTheScreen) {
  rt::Log::SetEcho(false);
  auto dir = TempDir("unsaved");
  { std::ofstream(dir / "not-a-folder") << "x"; }
  {
    rt::GameHost host({dir / "not-a-folder", {}});
    EXPECT_TRUE(host.prefs().ReadOnly());
    EXPECT_EQ(host.prefs().Notice(), "Progress is not saved: the save file cannot be opened");
    EXPECT_EQ(NoticeFor(host.engine()), host.prefs().Notice());
    rt::Prefs::SetInt("Earnings", 600);
    EXPECT_EQ(rt::Prefs::GetInt("Earnings"), 600);
  }
  rt::GameHost writable({dir, {}});
  EXPECT_FALSE(writable.prefs().ReadOnly());
  EXPECT_EQ(writable.prefs().Notice(), "");
  EXPECT_EQ(NoticeFor(writable.engine()), "");
  writable.Quit();
  std::filesystem::remove_all(dir);
}

}  // namespace

// The host's table is the one order of the game's services: every step a module registers has
// exactly one place in it, and every place names a step some module of the game registers.
TEST(GameHost, EveryRegisteredServiceHasOnePlaceInTheTable) {
  const std::span<const std::string_view> order = rt::GameHost::ServiceOrder();
  for (const std::string& name : rt::ServiceRegistry::Names())
    EXPECT_EQ(std::count(order.begin(), order.end(), name), 1) << name;
  for (std::string_view name : order) EXPECT_NE(rt::ServiceRegistry::Find(name), nullptr) << name;
  rt::Engine engine;
  EXPECT_TRUE(rt::GameHost::InstallServices(engine));
}
