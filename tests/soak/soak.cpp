// The soak: random missions played headless by the hunting bot through the main menu, with
// random extra input (pauses, restarts, trips to the menu and back, taps and pointer moves),
// the hunt's invariants checked every frame and resident memory compared at the end.
//
//   dino_soak MISSIONS [SEED]     plays MISSIONS missions; prints the figures; non-zero on a fault
//
// A run is deterministic for its seed: a fault names the mission, the seed and the frame, and
// the same MISSIONS and SEED play it again.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "bot/hunting_bot.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"
#include "hunt/rules/vuvure_counter.h"
#include "menus/animal_secletion.h"
#include "menus/gun_menu.h"
#include "platform/adsdk/ad_display.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/kit/gun.h"
#include "platform/prefs/prefs.h"
#include "platform/terrain/terrain.h"
#include "platform/ui/widgets.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60;
const char* const kQuarryCode[] = {"stag", "rabbit", "wolf", "boar"};
const char* const kQuarryObject[] = {"Stag", "Rabbit", "Wolf", "Boar"};  // menu objects of each quarry

// Resident set size in bytes, from /proc/self/statm.
long ResidentBytes() {
  std::ifstream in("/proc/self/statm");
  long size = 0, resident = 0;
  in >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

struct Figures {
  int missions = 0, won = 0, lost = 0, restarts = 0, pauses = 0, menuTrips = 0, taps = 0, nextLevels = 0, adsClosed = 0,
      givenUp = 0;
  long frames = 0;
  long rssFirst = 0, rssWarm = 0,
       rssEnd = 0;    // resident bytes after the first mission, once every level was played, at the end
  int warmAfter = 0;  // the mission after which every level had been played
};

class Soak {
 public:
  Soak(rt::Engine& engine, std::uint64_t seed) : engine_(engine), seed_(seed), rng_(seed) {}

  // Plays `missions` missions; false (with the message printed) on the first fault.
  bool Run(int missions) {
    SeedSave();
    if (!engine_.LoadSceneNow("MainMenu")) return Fail("cannot load the main menu: " + engine_.lastLoadError());
    for (mission_ = 1; mission_ <= missions; ++mission_) {
      quarry_ = Pick(4);
      level_ = 1 + Pick(8);
      m_ = progress::FindMission(quarry_, level_);
      std::vector<int> owned;
      for (int n = 1; n <= keys::kRifleFlagCount; ++n)
        if (rt::Prefs::GetString(keys::RifleFlagKey(n)) == keys::kUnlocked) owned.push_back(n);
      rifle_ = owned[static_cast<std::size_t>(Pick(static_cast<int>(owned.size())))];
      missionFrames_ = 0;
      if (!PlayMission()) return false;
      ++figures_.missions;
      if (mission_ == 1) figures_.rssFirst = ResidentBytes();
      // The first visit of each hunting level grows the allocator's pools and free lists to
      // what its scene needs; once all six have been played the size is the game's own.
      levelsSeen_.insert(std::string(m_->scene));
      if (levelsSeen_.size() == 6 && !figures_.rssWarm) {
        figures_.rssWarm = ResidentBytes();
        figures_.warmAfter = mission_;
      }
      if (mission_ % 100 == 0)
        std::fprintf(stderr, "soak: %d missions, resident %.1f MiB\n", mission_, ResidentBytes() / 1048576.0);
    }
    figures_.rssEnd = ResidentBytes();
    return true;
  }

  const Figures& figures() const { return figures_; }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }
  bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

  std::string Where() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "mission %d (%s:%d in %s, rifle %d), seed %llu, frame %ld (%ld of the mission)",
                  mission_, kQuarryCode[quarry_], level_, m_ ? std::string(m_->scene).c_str() : "?", rifle_,
                  static_cast<unsigned long long>(seed_), figures_.frames, missionFrames_);
    return buf;
  }
  bool Fail(const std::string& what) {
    // The run is the same for the same seed: its first `mission_` missions play this again.
    std::fprintf(stderr, "soak: %s: %s (again: dino_soak %d %llu)\n", Where().c_str(), what.c_str(), mission_,
                 static_cast<unsigned long long>(seed_));
    return false;
  }

  // A player's save: every level open, rifle 1 and a random few of the others bought.
  void SeedSave() {
    for (int q = 0; q < 4; ++q) rt::Prefs::SetInt(keys::QuarryKeysFor(q)->completed, keys::kLevelCount - 1);
    for (int n = 1; n <= keys::kRifleFlagCount; ++n)
      rt::Prefs::SetString(keys::RifleFlagKey(n), n == 1 || Chance(0.5) ? keys::kUnlocked : keys::kLocked);
  }

  // The full-screen ad on top, or null.
  std::optional<rt::ShownAd> AdOnTop() {
    auto* ads = engine_.GetService<rt::AdDisplay>();
    if (!ads) return std::nullopt;
    const rt::AdLook layout = ads->Layout();
    if (const rt::ShownAd* top = layout.top()) return *top;
    return std::nullopt;
  }

  // A player closes a full-screen ad as soon as its button may be pressed: a finger goes
  // down on the button and lifts there the next frame.
  void CloseAds() {
    auto* input = engine_.GetService<rt::InputService>();
    if (!input) return;
    if (adFinger_ >= 0) {
      input->EndTouch(adFinger_, adAt_);
      adFinger_ = -1;
      return;
    }
    const std::optional<rt::ShownAd> ad = AdOnTop();
    if (!ad || ad->action == rt::AdAction::None || ad->actionIn > 0) return;
    adAt_ = ad->actionRect.center();
    const int finger = input->FreeFingerId();
    if (input->BeginTouch(finger, adAt_)) {
      adFinger_ = finger;
      ++figures_.adsClosed;
    }
  }

  // One frame, then the invariants.
  bool Step() {
    CloseAds();
    engine_.Frame(kFrame);
    ++figures_.frames;
    ++missionFrames_;
    return Check();
  }
  bool Steps(int n) {
    for (int i = 0; i < n; ++i)
      if (!Step()) return false;
    return true;
  }

  bool Check() {
    // Every kill is one head or body shot at most: the shot counts never pass the kills.
    if (VuvureCounter::headshoots + VuvureCounter::bodyshoots > VuvureCounter::killedanimals)
      return Fail("head shots " + std::to_string(VuvureCounter::headshoots) + " + body shots " +
                  std::to_string(VuvureCounter::bodyshoots) + " exceed the kills " +
                  std::to_string(VuvureCounter::killedanimals));
    // Nothing the soak does spends money: the balance only grows.
    const int balance = rt::Prefs::GetInt(keys::kEarnings);
    if (balance < balance_)
      return Fail("the balance fell from " + std::to_string(balance_) + " to " + std::to_string(balance));
    balance_ = balance;
    auto* gui = engine_.FindObjectOfType<GUI_Controller>();
    if (!gui) return true;
    // The clock shows whole seconds between 0 and the limit (nothing before its first count).
    if (gui->timeText && !gui->timeText->text.empty()) {
      const std::string& shown = gui->timeText->text;
      char* end = nullptr;
      const long seconds = std::strtol(shown.c_str(), &end, 10);
      if (*end || seconds < 0 || seconds > GUI_Controller::time_Limit)
        return Fail("the clock shows \"" + shown + "\" with a limit of " + std::to_string(GUI_Controller::time_Limit));
    }
    // Every creature stays on the map: over the terrain, and not sunk below its ground.
    const rt::Terrain* ground = rt::Terrain::activeTerrain();
    if (!ground) return true;
    const rt::Vector3 origin = ground->transform().position();
    for (Hit_Body* zone : engine_.FindObjectsOfType<Hit_Body>()) {
      const rt::Object& creature = zone->transform().root().gameObject();
      const rt::Vector3 p = creature.transform().position();
      const bool inside = p.x >= origin.x && p.x <= origin.x + ground->size.x && p.z >= origin.z &&
                          p.z <= origin.z + ground->size.z && std::isfinite(p.y) &&
                          p.y >= ground->SampleHeight(p) - 2.0f;
      if (!inside) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s left the map: at %.2f %.2f %.2f (ground %.2f)", creature.name().c_str(), p.x,
                      p.y, p.z, ground->SampleHeight(p));
        return Fail(buf);
      }
    }
    return true;
  }

  // Presses a button as a touch would: the press lands in the next frame.
  bool Press(const std::string& path) {
    rt::Object* o = engine_.FindPath(path);
    auto* widgets = engine_.GetService<rt::WidgetService>();
    std::string why = o ? "" : "no such object";
    if (!o || !widgets || !widgets->QueuePress(o, &why)) return Fail("cannot press " + path + ": " + why);
    return Step();
  }
  bool Active(const std::string& path) {
    rt::Object* o = engine_.FindPath(path);
    return o && o->activeInHierarchy();
  }
  // Frames until `done` holds, at most `limit`.
  template <class F>
  bool Until(F done, int limit, const std::string& what) {
    for (int i = 0; i < limit && !done(); ++i)
      if (!Step()) return false;
    return done() || Fail("waited in vain for " + what);
  }

  // From the main menu, as a player: the rifle in the gun shop, the quarry, the level button.
  bool ThroughTheMenu() {
    if (!Until([&] { return engine_.activeScene().name == "MainMenu" && !engine_.loadPending(); }, 10, "the main menu"))
      return false;
    if (!Until([&] { return !Active("LoadingCanvas/LoadingMenu"); }, 8 * 60, "the loading cover to go")) return false;
    if (Active("LevelCanvas") && !Press("LevelCanvas/Header/BackButton")) return false;
    if (Chance(0.5) || rt::Prefs::GetInt(keys::kPlayerGuns) != rifle_) {
      if (!Press("Canvas/TabStrip/GunShopTab")) return false;
      // The shop is a paged viewer: turn to the rifle's page, then take it.
      auto* viewer = engine_.FindObjectOfType<GunMenu>();
      if (!viewer) return Fail("the gun shop has no rifle viewer");
      const std::string shop = "Canvas/GunShopPanel/Content/";
      for (int i = 0; i < 8 && viewer->tab + 1 != rifle_; ++i)
        if (!Press(shop + "Details/Rifle" + std::to_string(viewer->tab + 1) +
                   (viewer->tab + 1 < rifle_ ? "/NextButton" : "/BackButton")))
          return false;
      if (viewer->tab + 1 != rifle_) return Fail("the gun shop does not turn to rifle " + std::to_string(rifle_));
      if (!Press(shop + "Buttons/Rifle" + std::to_string(rifle_) + "/ChooseButton")) return false;
      if (!Press("Canvas/TabStrip/HuntTab")) return false;
    }
    auto* chooser = engine_.FindObjectOfType<AnimalSecletion>();
    if (!chooser) return Fail("the main menu has no quarry chooser");
    for (int i = 0; i < 8 && chooser->counter != quarry_; ++i)
      if (!Press(chooser->counter < quarry_ ? "Canvas/HuntPanel/NextButton" : "Canvas/HuntPanel/PreviousButton"))
        return false;
    if (chooser->counter != quarry_)
      return Fail("the quarry chooser does not reach " + std::string(kQuarryCode[quarry_]));
    if (!Press("Canvas/HuntPanel/HuntButton")) return false;
    if (!Press("LevelCanvas/Screens/" + std::string(kQuarryObject[quarry_]) + "/Grid/Slot" + std::to_string(level_) +
               "/Button"))
      return false;
    return Until([&] { return engine_.activeScene().name == m_->scene && !engine_.loadPending(); }, 10,
                 "the hunt to load");
  }

  // Random input a player's fingers add: a tap somewhere, a pointer move, a nudge of the view.
  void Fidget(rt::InputService& input) {
    if (Chance(0.01)) {
      const rt::Vector2 p{static_cast<float>(Pick(input.screenWidth())),
                          static_cast<float>(Pick(input.screenHeight()))};
      const int id = input.FreeFingerId();
      input.BeginTouch(id, p);
      fingers_.push_back({id, p});
      ++figures_.taps;
    } else if (!fingers_.empty()) {
      for (const auto& [id, p] : fingers_) input.EndTouch(id, p);
      fingers_.clear();
    }
    if (Chance(0.05))
      input.PointerMove(
          {static_cast<float>(Pick(input.screenWidth())), static_cast<float>(Pick(input.screenHeight()))});
    if (Chance(0.02)) input.SetAxis("Mouse X", static_cast<float>(Pick(21) - 10) / 10.0f);
  }

  // The hunt from its briefing to its result, the bot playing and the soak adding input.
  // `outcome`: 1 won, -1 lost; 0 when it went back to the menu mid-hunt.
  bool Hunt(int* outcome) {
    *outcome = 0;
    auto* input = engine_.GetService<rt::InputService>();
    bot::HuntingBot* player = bot::HuntingBot::Install(engine_, bot::HuntingBot::PrefixOfQuarry(quarry_));
    if (!player || !input) return Fail("no input service for the bot");
    // The mission's time, the start and the result's waits, and the pauses, with room to spare.
    const long limit = static_cast<long>((m_->seconds + 60.0) * 60);
    // Now and then the player stops hunting at a random moment and lets the clock (or a
    // predator) end the hunt.
    const long giveUpAt = Chance(0.15) ? Pick(12 * 60) : -1;
    bool trip = false;
    for (long f = 0; f < limit; ++f) {
      if (player && giveUpAt >= 0 && f >= giveUpAt && player->stats().startedAt >= 0) {
        bot::HuntingBot::Uninstall(engine_, player);
        player = nullptr;
        ++figures_.givenUp;
      }
      if (Active("Canvas/MissionCom") || Active("Canvas/MissionFail")) break;
      if (Active("Canvas/PauseMenu")) {
        // Paused, by the soak or by a stray tap: the menu now and then, else resume. The bot
        // waits while the hunt is stopped.
        if (!Steps(1 + Pick(90))) return false;
        if (menuTrips_ < 1 && Chance(0.25)) {
          ++menuTrips_;
          ++figures_.menuTrips;
          trip = true;
          break;
        }
        if (!Press("Canvas/PauseMenu/ResumeButton")) return false;
        continue;
      }
      if (!GUI_Controller::gameover && Chance(0.004) && Active("Canvas/PauseButton")) {
        ++figures_.pauses;
        if (!Press("Canvas/PauseButton")) return false;
        continue;
      }
      Fidget(*input);
      if (!Step()) return false;
    }
    bot::HuntingBot::Uninstall(engine_, player);
    for (const auto& [id, p] : fingers_) input->CancelTouch(id);
    fingers_.clear();
    if (trip) return Press("Canvas/PauseMenu/MainMenuButton");
    // The panel is up (or the time ran out); a loss raised during the success wait shows as a loss.
    if (Active("Canvas/MissionFail")) *outcome = -1;
    else if (Active("Canvas/MissionCom")) *outcome = 1;
    else {
      auto* gui = engine_.FindObjectOfType<GUI_Controller>();
      return Fail(
          "no result after " + std::to_string(limit) + " frames: " + std::to_string(VuvureCounter::killedanimals) +
          " of " + std::to_string(VuvureCounter::totalanimals) + " killed, the clock at \"" +
          (gui && gui->timeText ? gui->timeText->text : "?") + "\", the hunt " +
          (GUI_Controller::gameover ? "stopped" : "running") + (Active("Canvas/Briefing") ? ", the briefing up" : "") +
          (Active("Canvas/AllMenu") ? ", the menu frame up" : ""));
    }
    if (*outcome > 0) ++figures_.won;
    else ++figures_.lost;
    return true;
  }

  bool PlayMission() {
    menuTrips_ = 0;
    bool restarted = false;
    if (!ThroughTheMenu()) return false;
    for (;;) {
      int outcome = 0;
      if (!Hunt(&outcome)) return false;
      if (outcome == 0) {
        // Back in through the menu: the same mission's button.
        if (!ThroughTheMenu()) return false;
        continue;
      }
      const std::string panel = outcome > 0 ? "Canvas/MissionCom" : "Canvas/MissionFail";
      if (!Steps(Pick(60))) return false;
      if (!Until([&] { return !AdOnTop() && adFinger_ < 0; }, 120 * 60, "the result's ad to close")) return false;
      if (!restarted && Chance(0.15)) {
        restarted = true;
        ++figures_.restarts;
        if (!Press(panel + "/RestartButton")) return false;
        if (!Until([&] { return !engine_.loadPending() && !Active(panel); }, 10, "the hunt to load again"))
          return false;
        continue;
      }
      if (outcome > 0 && Chance(0.5)) {
        ++figures_.nextLevels;
        return Press(panel + "/NextLevelButton");
      }
      return Press(panel + "/MainMenuButton");
    }
  }

  rt::Engine& engine_;
  std::uint64_t seed_;
  std::mt19937_64 rng_;
  Figures figures_;
  int mission_ = 0, quarry_ = 0, level_ = 1, rifle_ = 1, menuTrips_ = 0;
  const progress::Mission* m_ = nullptr;
  long missionFrames_ = 0;
  int balance_ = 0;
  int adFinger_ = -1;  // the finger on an ad's close button, lifted the next frame
  rt::Vector2 adAt_;
  std::vector<std::pair<int, rt::Vector2>> fingers_;
  std::set<std::string>
      levelsSeen_;  // the hunting scenes played so far  // the random taps' fingers, lifted the next frame
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: dino_soak MISSIONS [SEED]\n");
    return 2;
  }
  const int missions = std::atoi(argv[1]);
  if (missions < 1) {
    std::fprintf(stderr, "dino_soak: MISSIONS is a whole number of at least 1\n");
    return 2;
  }
  const std::uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 10) : 1;
  rt::Log::SetEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("dinoscope-soak-" + std::to_string(getpid()));
  const auto began = std::chrono::steady_clock::now();
  bool ok = false;
  Figures f;
  {
    rt::GameHost host(rt::HostOptions{dir, {}});
    rt::Random::Seed(static_cast<unsigned>(seed));
    Gun::ViewSway = true;
    Soak soak(host.engine(), seed);
    ok = soak.Run(missions);
    f = soak.figures();
    host.Quit();
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "soak: %d missions, %ld frames (%.0f s of game time), %d won, %d lost, %d restarts, %d next levels, %d pauses, "
      "%d trips to the menu, %d hunts given up, %d random taps, %d ads closed; %.1f s\n",
      f.missions, f.frames, f.frames * static_cast<double>(kFrame), f.won, f.lost, f.restarts, f.nextLevels, f.pauses,
      f.menuTrips, f.givenUp, f.taps, f.adsClosed, wall);
  auto change = [](long from, long to) {
    return from ? 100.0 * static_cast<double>(to - from) / static_cast<double>(from) : 0.0;
  };
  std::printf("soak: resident %.1f MiB after the first mission, %.1f MiB at the end (%+.1f%%)", f.rssFirst / 1048576.0,
              f.rssEnd / 1048576.0, change(f.rssFirst, f.rssEnd));
  if (f.rssWarm)
    std::printf("; %.1f MiB once every level had been played (after mission %d), %+.1f%% to the end",
                f.rssWarm / 1048576.0, f.warmAfter, change(f.rssWarm, f.rssEnd));
  std::printf("\n");
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back (its quarantine): resident size says nothing here.
  std::printf("soak: resident memory not compared in the sanitizer build\n");
#else
  // Flat: the end within 5% of the size once every level had been played (a run too short to
  // play them all compares with the first mission).
  const long base = f.rssWarm ? f.rssWarm : f.rssFirst;
  if (ok && f.rssEnd > base + base / 20) {
    std::fprintf(stderr, "soak: resident memory grew by more than 5%%\n");
    ok = false;
  }
#endif
  std::printf("%d passed, %d failed\n", ok ? 1 : 0, ok ? 0 : 1);
  return ok ? 0 : 1;
}
