// A game sent to the background and killed there at once keeps every write made before it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/host/app_events.h"
#include "platform/host/app_pause.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

SDL_Event AppEvent(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}
SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

struct Case {
  const char* what;
  bool sendEvent;
  SDL_Event event;
  bool kept;  // the writes survive the kill
};

// In a child: the game starts on `dir`, plays, writes as the menus do, gets `event` through SDL's
// queue and is killed with SIGKILL as soon as it has handled it. The game's pause hooks report on
// `report` whether the store still had unflushed writes when they ran.
[[noreturn]] void PlayAndDie(const fs::path& dir, const Case& c, int report) {
  rt::Log::SetEcho(false);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) _exit(3);
  rt::GameHost host({dir, {}});
  auto& store = dynamic_cast<rt::SqlitePrefStore&>(host.prefs());
  rt::AppPause::Register("test", [&store, report](rt::World&) {
    const char flushed = store.HasUnflushedWrites() ? 'n' : 'y';
    (void)!write(report, &flushed, 1);
  });
  if (!host.engine().LoadSceneNow("Demo")) _exit(4);
  for (int i = 0; i < 30; ++i) host.engine().Frame(1.0f / 60);
  rt::Prefs::SetInt("Earnings", 4321);
  rt::Prefs::SetString("Gun3", "true");
  rt::Prefs::SetInt("StagLevelCompleted", 5);
  host.engine().Frame(1.0f / 60);  // far less than the store's own wait before it writes
  if (!store.HasUnflushedWrites()) _exit(5);
  if (c.sendEvent) {
    SDL_Event e = c.event;
    SDL_PushEvent(&e);
    for (SDL_Event got; SDL_PollEvent(&got);) rt::HandleLifecycleEvent(host.engine(), got);
  }
  raise(SIGKILL);
  _exit(6);
}

TEST(Background, AGameKilledRightAfterLeavingKeepsEveryWriteMadeBefore) {
  const Case cases[] = {
      {"the phone's will-enter-background", true, AppEvent(SDL_APP_WILLENTERBACKGROUND), true},
      {"the desktop window's focus loss", true, WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), true},
      {"the desktop window minimised", true, WindowEvent(SDL_WINDOWEVENT_MINIMIZED), true},
      {"having entered the background", true, AppEvent(SDL_APP_DIDENTERBACKGROUND), true},
      {"no event: killed while playing", false, {}, false},  // the store's wait: the writes are lost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = fs::temp_directory_path() / ("dino-background-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      PlayAndDie(dir, c, fds[1]);
    }
    ::close(fds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the game ended before the kill: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    char flushed = 0;
    const bool hooked = read(fds[0], &flushed, 1) == 1;
    ::close(fds[0]);
    if (c.event.type == SDL_APP_WILLENTERBACKGROUND || c.event.type == SDL_WINDOWEVENT) {
      ASSERT_TRUE(hooked) << "the game's pause did not run";
      EXPECT_EQ(flushed, 'y') << "the game paused before the store was on disk";
    }

    auto store = rt::SqlitePrefStore::Open(dir);
    EXPECT_FALSE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("Earnings"), c.kept ? 4321 : 0);
    EXPECT_EQ(store->GetString("Gun3"), c.kept ? "true" : "");
    EXPECT_EQ(store->GetInt("StagLevelCompleted"), c.kept ? 5 : 0);
    store->Close();
    fs::remove_all(dir);
  }
}

// The events that are not the player leaving or coming back go on to the window.
TEST(Background, OnlyLifecycleEventsAreTakenFromTheWindow) {
  rt::Engine engine;
  EXPECT_FALSE(rt::HandleLifecycleEvent(engine, WindowEvent(SDL_WINDOWEVENT_RESIZED)));
  EXPECT_FALSE(rt::HandleLifecycleEvent(engine, WindowEvent(SDL_WINDOWEVENT_CLOSE)));
  EXPECT_FALSE(rt::HandleLifecycleEvent(engine, AppEvent(SDL_KEYDOWN)));
  EXPECT_FALSE(rt::AppPause::away(engine));
  EXPECT_TRUE(rt::HandleLifecycleEvent(engine, AppEvent(SDL_APP_WILLENTERBACKGROUND)));
  EXPECT_TRUE(rt::AppPause::away(engine));
  EXPECT_TRUE(rt::HandleLifecycleEvent(engine, AppEvent(SDL_APP_DIDENTERFOREGROUND)));
  EXPECT_FALSE(rt::AppPause::away(engine));
}

}  // namespace
