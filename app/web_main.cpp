// dinoscope in the browser: waits for the saves to load from IndexedDB, opens the game on the
// page's canvas and runs its frames on the page's animation frames. The page's address takes
// the desktop's options: ?scene=NAME, ?mission=QUARRY:LEVEL, ?autoplay=QUARRY:LEVEL (the hunting
// bot plays it and the page is told the result), ?frames=N (time N frames: the median is told),
// ?sound=0. What the game tells the page is in window.dinoscope (browser_page.h).
#include <emscripten.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bot/hunting_bot.h"
#include "hunt/rules/mission_start.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/audio/audio_service.h"
#include "platform/core/log.h"
#include "platform/core/number_text.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/web/browser_page.h"
#include "platform/window/game_window.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace {

constexpr const char* kSaves = "/saves";    // the IndexedDB folder: prefs.db
constexpr const char* kAssets = "/assets";  // packed with the build

struct BrowserGame {
  std::unique_ptr<rt::GameHost> host;
  std::unique_ptr<rt::GameWindow> window;
  bot::HuntingBot* bot = nullptr;
  const progress::Mission* mission = nullptr;
  long frame = 0;
  long timedFrames = 0;           // ?frames=N: frames to time after a short warm-up
  std::vector<double> times;      // real time from frame to frame, ms
  std::vector<double> gameTimes;  // of which the game's frame (its update and its GL calls), ms
  bool resultTold = false;
};
BrowserGame* game = nullptr;

bool Start() {
  rt::HostOptions options;
  options.dataDir = kSaves;
  options.assetsDir = kAssets;
  options.noStorage = rt::web::Saves() == rt::web::SavesState::kRefused;
  // Every committed flush is written back to IndexedDB.
  rt::SqlitePrefStore::SetFlushObserver([](const auto&, const auto&, bool committed) {
    if (committed) rt::web::WriteSavesBack();
  });
  game->host = std::make_unique<rt::GameHost>(options);
  rt::web::FlushWhenHidden(game->host->prefs());

  std::string scene = rt::web::AddressOption("scene");
  std::string missionText = rt::web::AddressOption("autoplay");
  const bool autoplay = !missionText.empty();
  if (!autoplay) missionText = rt::web::AddressOption("mission");
  if (!missionText.empty()) {
    std::string why;
    game->mission = progress::ParseMission(missionText, &why);
    if (!game->mission) {
      rt::Log::Error("mission: " + why);
      rt::web::Report("error", why);
      return false;
    }
    if (scene.empty()) scene = std::string(game->mission->scene);
    rt::Prefs::SetInt(keys::kSelectedAnimal, game->mission->quarry);
    hunt::StartMission(*game->mission);
  }
  if (scene.empty()) scene = "MainMenu";
  const std::string frames = rt::web::AddressOption("frames");
  if (!frames.empty()) {
    const auto r = std::from_chars(frames.data(), frames.data() + frames.size(), game->timedFrames);
    if (r.ec != std::errc() || r.ptr != frames.data() + frames.size() || game->timedFrames < 1) {
      rt::web::Report("error", "frames takes a whole number of at least 1, got \"" + frames + "\"");
      return false;
    }
  }

  std::string why;
  rt::WindowOptions windowOptions;
  game->window = rt::GameWindow::Open(*game->host, windowOptions, &why);
  if (!game->window) {
    rt::web::Report("error", why);
    return false;
  }
  if (autoplay)
    game->bot = bot::HuntingBot::Install(game->host->engine(), bot::HuntingBot::PrefixOfQuarry(game->mission->quarry));
  if (auto* audio = game->host->engine().GetService<rt::AudioService>();
      audio && rt::web::AddressOption("sound") != "0")
    audio->OpenDevice();
  if (!game->host->engine().LoadSceneNow(scene)) {
    rt::web::Report("error", "no scene " + scene);
    return false;
  }
  rt::web::Report("scene", scene);
  rt::web::Report("saves", options.noStorage ? "in memory" : "IndexedDB");
  rt::web::Report("state", "running");
  return true;
}

void TellResult() {
  if (!game->bot || game->resultTold || !game->bot->finished()) return;
  game->resultTold = true;
  const bot::BotStats& s = game->bot->stats();
  const int kills = std::max(VuvureCounter::killedanimals, VuvureCounter::headshoots + VuvureCounter::bodyshoots);
  rt::web::Report("kills", std::to_string(kills));
  rt::web::Report("result", s.wonAt >= 0 ? "won" : "lost");
}

double Median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t.size() % 2 ? t[t.size() / 2] : (t[t.size() / 2 - 1] + t[t.size() / 2]) / 2;
}

void TellFrameTimes() {
  rt::web::Report("frameGameMs", rt::ShortestText(Median(game->gameTimes)));
  rt::web::Report("frameMedianMs", rt::ShortestText(Median(game->times)));
}

bool Step() {
  if (!game->host) {
    if (rt::web::Saves() == rt::web::SavesState::kLoading) return true;  // the saves are still loading
    if (!Start()) return false;
  }
  const float dt = game->window->ElapsedSinceLastFrame();
  constexpr long kWarmUp = 30;
  if (game->timedFrames > 0 && game->frame > kWarmUp && static_cast<long>(game->times.size()) < game->timedFrames) {
    game->times.push_back(dt * 1000.0);
    if (static_cast<long>(game->times.size()) == game->timedFrames) TellFrameTimes();
  }
  const double before = rt::web::PageMilliseconds();
  const bool goOn = game->window->Frame(dt);
  // Timed frames hold their drawing, which the browser's GPU process does apart from the page.
  if (game->timedFrames > 0) {
    if (static_cast<long>(game->gameTimes.size()) < static_cast<long>(game->times.size()))
      game->gameTimes.push_back(rt::web::PageMilliseconds() - before);
    game->window->WaitForDrawing();
  }
  if (game->frame++ == 0) rt::web::Report("firstFrameMs", rt::ShortestText(rt::web::PageMilliseconds()));
  TellResult();
  if (!goOn) {
    game->host->Quit();
    rt::web::WriteSavesBack();
    rt::web::Report("state", "quit");
    return false;
  }
  return true;
}

}  // namespace

// For the page and its test: a preference's value as text ("" when missing).
extern "C" EMSCRIPTEN_KEEPALIVE const char* dino_pref(const char* key) {
  static std::string text;
  const auto value = rt::Prefs::Store().Peek(key);
  text = !value ? "" : value->index() == 0 ? std::to_string(std::get<int>(*value)) : std::get<std::string>(*value);
  return text.c_str();
}

// For the page's test: the store's notice for the screen ("" while progress is saved).
extern "C" EMSCRIPTEN_KEEPALIVE const char* dino_notice() {
  static std::string text;
  text = game && game->host ? game->host->prefs().Notice() : "";
  return text.c_str();
}

// For the page's test: "x y", the centre of an object of the screens (by path, like
// "Canvas/HuntPanel/HuntButton") in the canvas's CSS pixels from its top left; "" when it is
// not on screen.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dino_centre(const char* path) {
  static std::string text;
  text.clear();
  if (!game || !game->host || !game->window) return text.c_str();
  rt::Object* o = game->host->engine().FindPath(path);
  auto* rect = o ? o->GetComponent<rt::RectTransform>() : nullptr;
  rt::Rect r;
  if (!rect || !o->activeInHierarchy() || !rect->ScreenRect(&r)) return text.c_str();
  const double scale = game->window->PixelDensity();
  const double x = (r.x + r.width / 2) / scale;
  const double y = (game->window->drawableHeight() - (r.y + r.height / 2)) / scale;
  text = rt::ShortestText(x) + " " + rt::ShortestText(y);
  return text.c_str();
}

// For the page's test: "x y z", the world forward axis of an object (by path); "" when none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dino_forward(const char* path) {
  static std::string text;
  text.clear();
  rt::Object* o = game && game->host ? game->host->engine().FindPath(path) : nullptr;
  if (!o) return text.c_str();
  const rt::Vector3 f = o->transform().forward();
  text = rt::ShortestText(f.x) + " " + rt::ShortestText(f.y) + " " + rt::ShortestText(f.z);
  return text.c_str();
}

// For the page's test: the name of the scene being played ("" before the game starts).
extern "C" EMSCRIPTEN_KEEPALIVE const char* dino_scene() {
  static std::string text;
  text = game && game->host && !game->host->engine().loadPending() ? game->host->engine().activeScene().name : "";
  return text.c_str();
}

int main() {
  game = new BrowserGame;  // lives as long as the page
  rt::web::Report("state", "loading");
  rt::web::MountSaves(kSaves);
  rt::web::RunOnAnimationFrames(Step);
  return 0;
}
