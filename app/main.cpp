// dinoscope: the game. Opens its window where a display exists, otherwise runs the headless
// demo; also takes screenshots, measures frame times, lists components and validates scenes.
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "autoplay/bot_play.h"
#include "autoplay/hunt_replay.h"
#include "bot/hunting_bot.h"
#include "hunt/recording/hunt_recording.h"
#include "hunt/rules/mission_start.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/assets/asset_reader.h"
#include "platform/audio/audio_service.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/host/game_host.h"
#include "platform/host/session_log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/font.h"
#include "platform/render/ui_renderer.h"
#include "platform/scene/scene_file.h"
#include "platform/window/game_window.h"
#include "progress/keys.h"
#include "progress/missions.h"
#include "size_option.h"

namespace {

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: dinoscope [--data-dir DIR] [--assets DIR] [--scene NAME] [--mission QUARRY:LEVEL | --autoplay "
               "QUARRY:LEVEL] [--frames N] [--sound | --no-sound]\n"
               "                 [--size WxH] [--no-vsync] [--fullscreen] [--fps] [--screenshot FILE] [--headless]\n"
               "                 [--quality low|medium|high]\n"
               "       dinoscope --replay FILE [--headless]   (plays a recorded hunt again, checks its outcome)\n"
               "       dinoscope --list-components\n"
               "       dinoscope --sound-bank DIR   (every sound of the bank as DIR/<name>.wav)\n"
               "       dinoscope --validate FILE...\n"
               "       dinoscope --version | --help\n"
               "The assets come from --assets DIR, else $DINOSCOPE_ASSETS, else the installed ones beside the\n"
               "program (../share/dinoscope). Saved progress lives in --data-dir DIR, else $XDG_DATA_HOME/dinoscope;\n"
               "each session's log is also written to $XDG_STATE_HOME/dinoscope/ (the latest %d kept).\n",
               rt::SessionLog::kKept);
}

int Validate(const std::vector<std::string>& files) {
  if (files.empty()) {
    Usage(stderr);
    return 2;
  }
  std::filesystem::path tmp;
  std::string why;
  if (!rt::TemporaryFolder(&tmp, &why)) {
    std::fprintf(stderr, "dinoscope: %s\n", rt::Printable(why).c_str());
    return 2;
  }
  rt::Log::SetEcho(false);
  rt::GameHost host({tmp / ("dinoscope-validate-" + std::to_string(::getpid())), {}});
  int bad = 0;
  for (const std::string& f : files) {
    std::error_code ec;
    std::string error = std::filesystem::is_directory(f, ec) ? f + ": is a folder, not a scene file"
                                                             : rt::ValidateSceneFile(host.engine(), f);
    if (error.empty()) {
      std::printf("%s: ok\n", f.c_str());
    } else {
      std::printf("%s\n", rt::Printable(error).c_str());
      ++bad;
    }
  }
  std::filesystem::path dir = host.options().dataDir;
  host.Quit();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return bad ? 1 : 0;
}

// Writes the synthesised bank as WAV files, for people to listen to and tools to check.
int SoundBank(const std::string& dir, const std::filesystem::path& assets) {
  std::filesystem::path tmp;
  std::string why;
  if (!rt::TemporaryFolder(&tmp, &why)) {
    std::fprintf(stderr, "dinoscope: %s\n", rt::Printable(why).c_str());
    return 2;
  }
  rt::GameHost host({tmp / ("dinoscope-sounds-" + std::to_string(::getpid())), assets});
  auto* audio = host.engine().GetService<rt::AudioService>();
  double ms = audio ? audio->SynthesiseBank() : 0;
  bool ok = audio && audio->ExportBank(dir, &why);
  if (ok) std::printf("dinoscope: sound bank synthesised in %.1f ms and written to %s\n", ms, dir.c_str());
  else std::fprintf(stderr, "dinoscope: %s\n", audio ? rt::Printable(why).c_str() : "no audio service");
  std::filesystem::path data = host.options().dataDir;
  host.Quit();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return ok ? 0 : 1;
}

// The median and the 99th percentile of the frame times, in milliseconds.
void PrintFrameTimes(std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("frame time: no frames timed\n");
    return;
  }
  std::sort(ms.begin(), ms.end());
  const double median = ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
  const std::size_t p99 = std::min(ms.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(ms.size())));
  std::printf("frame time: median %.2f ms, p99 %.2f ms\n", median, ms[p99]);
}

// The process's peak resident memory in MB (the kernel's high-water mark, VmHWM), or -1 where
// the system does not say.
double PeakResidentMB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return -1;
  char line[256];
  double kb = -1;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb < 0 ? -1 : kb / 1024;
}

struct WindowedRun {
  std::string scene;
  long frames = -1;  // -1: until the window closes
  bool fps = false;
  std::string screenshot;
  std::chrono::steady_clock::time_point processStart;
  bool sound = true;
  std::function<bool()> over;  // when set and true after a frame, the run ends (--autoplay's result seen)
};

// The game in its window until it is closed, the game quits, or the frames are done.
int RunWindowed(rt::GameHost& host, std::unique_ptr<rt::GameWindow> window, const WindowedRun& run) {
  std::printf("dinoscope: scene \"%s\" in a %dx%d window\n", run.scene.c_str(), window->drawableWidth(),
              window->drawableHeight());
  std::fflush(stdout);
  int status = 0;
  if (!host.engine().LoadSceneNow(run.scene)) status = 1;
  std::vector<double> times;
  double shownSum = 0;
  int shownCount = 0;
  for (long f = 0; status == 0 && (run.frames < 0 || f < run.frames); ++f) {
    const float dt = window->ElapsedSinceLastFrame();
    if (f > 0 && run.fps) {
      times.push_back(dt * 1000.0);
      // The frame time in the title bar and on screen, averaged over about half a second
      // (the first timed frame shows at once, so short runs and screenshots carry it too).
      shownSum += dt * 1000.0;
      if (++shownCount == 30 || f == 1) {
        char text[64];
        std::snprintf(text, sizeof text, "frame time %.1f ms", shownSum / shownCount);
        window->SetTitleSuffix(text);
        rt::render::ScreenText(host.engine(), text);
        shownSum = 0;
        shownCount = 0;
      }
    }
    if (!run.screenshot.empty() && f == run.frames - 1) window->RequestScreenshot(run.screenshot);
    const bool goOn = window->Frame(dt);
    if (f == 0 && run.fps) {
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - run.processStart).count();
      std::printf("first frame: %.0f ms after start\n", ms);
    }
    // The sound device opens once the first picture shows (finding none can take a tenth of a
    // second); what the first frame started playing is handed to it then.
    if (f == 0 && run.sound)
      if (auto* audio = host.engine().GetService<rt::AudioService>()) audio->OpenDevice();
    if (!goOn || (run.over && run.over())) break;
  }
  if (window->screenshotDone()) {
    if (window->screenshotError().empty()) std::printf("dinoscope: screenshot written to %s\n", run.screenshot.c_str());
    else {
      std::fprintf(stderr, "dinoscope: screenshot: %s\n", rt::Printable(window->screenshotError()).c_str());
      status = 1;
    }
  } else if (!run.screenshot.empty() && status == 0) {
    std::fprintf(stderr, "dinoscope: the window closed before the screenshot's frame\n");
    status = 1;
  }
  if (run.fps) {
    PrintFrameTimes(std::move(times));
    if (const double mb = PeakResidentMB(); mb >= 0) std::printf("peak memory: %.1f MB resident\n", mb);
  }
  // Quit first: the renderer lets go of its GL objects while the window's context still lives.
  host.Quit();
  window.reset();
  return status;
}

// The bot plays the mission headless at 60 frames per second of game time, as fast as the
// machine runs, until the result shows (or the frames are done); 0 when it won.
int Autoplay(rt::GameHost& host, const progress::Mission& mission, const std::string& scene, long frames) {
  static const char* const kQuarry[] = {"stag", "rabbit", "wolf", "boar"};
  const std::string name = std::string(kQuarry[mission.quarry & 3]) + ":" + std::to_string(mission.level);
  std::printf("dinoscope: the bot plays %s in scene \"%s\" headless\n", name.c_str(), scene.c_str());
  std::fflush(stdout);
  if (!host.engine().LoadSceneNow(scene)) return 1;
  // The mission's time, the start's half second and the result's two seconds, with room to spare.
  const float frameTime = 1.0f / 60;
  const double seconds = frames >= 0 ? frames * static_cast<double>(frameTime) : mission.seconds + 10.0;
  const bot::BotStats s =
      bot::PlayHunt(host.engine(), bot::HuntingBot::PrefixOfQuarry(mission.quarry), seconds, frameTime);
  const char* result = s.wonAt >= 0 ? "won" : s.lostAt >= 0 ? "lost" : "not finished";
  const float taken = (s.wonAt >= 0    ? s.wonAt
                       : s.lostAt >= 0 ? s.lostAt
                                       : static_cast<float>(host.engine().time())) -
                      std::max(0.0f, s.startedAt);
  std::printf("dinoscope: %s %s: %d of %d kills, %.1f s after the start (limit %d s), %d shots\n", name.c_str(), result,
              std::max(VuvureCounter::killedanimals, VuvureCounter::headshoots + VuvureCounter::bodyshoots),
              mission.kills, taken, mission.seconds, s.shots);
  host.Quit();
  return s.wonAt >= 0 ? 0 : 1;
}

// Plays a recorded hunt in a scratch game (its own throw-away data folder: the player's progress is
// never touched), headless as fast as the machine runs or in the window at the recorded pace;
// 0 when it ends as recorded, 1 when it goes differently, 2 when the file is refused.
int PlayRecording(const std::string& file, const std::filesystem::path& assets, bool headless,
                  rt::WindowOptions windowOptions) {
  rt::Recording recording;
  std::string why;
  if (!rt::ReadRecording(file, &recording, &why)) {
    std::fprintf(stderr, "dinoscope: --replay: %s\n", rt::Printable(why).c_str());
    return 2;
  }
  std::filesystem::path tmp;
  if (!rt::TemporaryFolder(&tmp, &why)) {
    std::fprintf(stderr, "dinoscope: %s\n", rt::Printable(why).c_str());
    return 2;
  }
  const std::filesystem::path scratch = tmp / ("dinoscope-replay-" + std::to_string(::getpid()));
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  int status = 1;
  {
    rt::GameHost host({scratch, assets});
    std::unique_ptr<rt::GameWindow> window;
    if (!headless) {
      windowOptions.width = recording.screenWidth;
      windowOptions.height = recording.screenHeight;
      window = rt::GameWindow::Open(host, windowOptions, &why);
      if (!window)
        std::printf("dinoscope: the recorded screen of %dx%d cannot be shown in a window (%s); playing headless\n",
                    recording.screenWidth, recording.screenHeight, rt::Printable(why).c_str());
    }
    std::printf("dinoscope: replay of %s: scene \"%s\", %zu frames, %s\n", file.c_str(),
                rt::Printable(recording.scene).c_str(), recording.frames.size(), window ? "in the window" : "headless");
    std::fflush(stdout);
    std::unique_ptr<hunt::Replay> replay = hunt::Replay::Start(host.engine(), std::move(recording), &why);
    if (!replay) {
      std::fprintf(stderr, "dinoscope: --replay: %s\n", rt::Printable(why).c_str());
      status = 2;
    } else {
      if (window) {
        // The recorded steps at their own pace, so that a person watches the hunt as it was played.
        auto next = std::chrono::steady_clock::now();
        for (std::size_t k = 0; k < replay->frameCount(); ++k) {
          const float step = replay->recording().frames[k].step;
          next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(step));
          std::this_thread::sleep_until(next);
          replay->BeforeFrame(k);
          if (!window->Frame(step)) break;
        }
      } else {
        replay->PlayAll();
      }
      std::string message;
      status = replay->Finish(&message) ? 0 : 1;
      std::printf("dinoscope: %s\n", rt::Printable(message).c_str());
    }
    replay.reset();
    host.Quit();
    window.reset();
  }
  std::filesystem::remove_all(scratch, ec);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = std::chrono::steady_clock::now();
  rt::HostOptions options;
  rt::WindowOptions windowOptions;
  // The game opens on the main menu; the headless run, with nothing to show a menu on, plays
  // the demo scene unless told otherwise.
  std::string scene;
  long frames = 600;
  bool framesGiven = false, headless = false, fps = false, sceneGiven = false;
  const progress::Mission* mission = nullptr;  // --mission: the level button to play as
  bool autoplay = false;                       // --autoplay: the mission, played by the bot
  std::string screenshot;
  std::vector<std::string> validate;
  bool validating = false;
  std::string replayFile;  // --replay: a recorded hunt to play again
  int sound = -1;          // -1: the window opens the sound device, the headless demo does not
  int quality = -1;        // --quality: the preset to start on (-1: the device's own, High)
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      // An empty value, or the next option taken for one, is no value.
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string_view(argv[i + 1]).starts_with("--")) {
        const std::string got = i + 1 >= argc    ? ""
                                : argv[i + 1][0] ? std::string(", got the option ") + argv[i + 1]
                                                 : ", got \"\"";
        std::fprintf(stderr, "dinoscope: %s needs a value%s\n", a.c_str(), got.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (validating) validate.push_back(a);
    else if (a == "--list-components") {
      std::printf("%s\n", rt::ListComponentsJson().c_str());
      return 0;
    } else if (a == "--validate") validating = true;
    else if (a == "--sound-bank") return SoundBank(value(), options.assetsDir);
    else if (a == "--replay") replayFile = value();
    else if (a == "--sound") sound = 1;
    else if (a == "--no-sound") sound = 0;
    else if (a == "--data-dir") options.dataDir = value();
    else if (a == "--assets") options.assetsDir = value();
    else if (a == "--scene") {
      scene = value();
      sceneGiven = true;
    } else if (a == "--mission" || a == "--autoplay") {
      std::string why;
      mission = progress::ParseMission(value(), &why);
      if (!mission) {
        std::fprintf(stderr, "dinoscope: %s: %s\n", a.c_str(), rt::Printable(why).c_str());
        return 2;
      }
      autoplay = a == "--autoplay";
    } else if (a == "--frames") {
      std::string v = value();
      auto r = std::from_chars(v.data(), v.data() + v.size(), frames);
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || frames < 0) {
        std::fprintf(stderr, "dinoscope: --frames takes a whole number of at least 0, got \"%s\"\n", v.c_str());
        return 2;
      }
      framesGiven = true;
    } else if (a == "--size") {
      std::string v = value();
      if (!ParseSize(v, &windowOptions.width, &windowOptions.height)) {
        std::fprintf(stderr, "dinoscope: --size takes WIDTHxHEIGHT (like 1280x720), got \"%s\"\n", v.c_str());
        return 2;
      }
    } else if (a == "--quality") {
      const std::string v = value();
      quality = v == "low" ? 0 : v == "medium" ? 1 : v == "high" ? 2 : -1;
      if (quality < 0) {
        std::fprintf(stderr, "dinoscope: --quality takes low, medium or high, got \"%s\"\n", v.c_str());
        return 2;
      }
    } else if (a == "--screenshot") screenshot = value();
    else if (a == "--fps") fps = true;
    else if (a == "--no-vsync") windowOptions.vsync = false;
    else if (a == "--fullscreen") windowOptions.fullscreen = true;
    else if (a == "--headless") headless = true;
    else if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (a == "--version") {
      std::printf("dinoscope %s\n", DINO_VERSION);
      return 0;
    } else {
      std::fprintf(stderr, "dinoscope: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
  }
  if (validating) return Validate(validate);
  // Every other run plays scenes: their folder must be there, with its font.
  {
    std::string why;
    if (options.assetsDir.empty() && !rt::GameHost::FindAssetsDir(&options.assetsDir, &why)) {
      std::fprintf(stderr, "dinoscope: %s\n", rt::Printable(why).c_str());
      return 2;
    }
    // A folder the game cannot look into (a name too long, no right to enter it) says why.
    std::error_code ec;
    const auto scenes = std::filesystem::status(options.assetsDir / "scenes", ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
      std::fprintf(stderr, "dinoscope: --assets %s: cannot be read (%s)\n", options.assetsDir.c_str(),
                   ec.message().c_str());
      return 2;
    }
    if (!std::filesystem::is_directory(scenes)) {
      std::fprintf(stderr, "dinoscope: --assets %s: no scenes folder there\n", options.assetsDir.c_str());
      return 2;
    }
  }
  rt::SessionLog sessionLog;
  {
    std::string header = "dinoscope " DINO_VERSION ":";
    for (int i = 0; i < argc; ++i) header += std::string(" ") + argv[i];
    header += "\nassets: " + options.assetsDir.string();
    std::string why;
    if (!sessionLog.Open(rt::SessionLog::DefaultFolder(), header, &why)) rt::Log::Warning("no log file: " + why);
  }
  if (!replayFile.empty()) return PlayRecording(replayFile, options.assetsDir, headless, windowOptions);
  if (!screenshot.empty() && (headless || !framesGiven || frames < 1)) {
    std::fprintf(stderr, "dinoscope: --screenshot needs a window and --frames N (N at least 1)\n");
    return 2;
  }

  if (mission) {
    if (!sceneGiven) scene = std::string(mission->scene);
    if (scene != mission->scene) {
      std::fprintf(stderr, "dinoscope: --mission: that mission is played in \"%.*s\", not in \"%s\"\n",
                   static_cast<int>(mission->scene.size()), mission->scene.data(), scene.c_str());
      return 2;
    }
  }

  rt::GameHost host(options);
  if (quality >= 0) host.engine().GetService<rt::DeviceService>()->SetQualityLevel(quality);
  if (mission) {
    // As the quarry chooser's hunt button and then the level button: the next-level button of
    // the hunt then opens this quarry's next level.
    rt::Prefs::SetInt(keys::kSelectedAnimal, mission->quarry);
    hunt::StartMission(*mission);
  }
  // The player's display settings (the settings panel), unless the command line says otherwise.
  windowOptions.fullscreen = windowOptions.fullscreen || rt::Prefs::GetInt(keys::kFullscreen) == 1;
  windowOptions.vsync = windowOptions.vsync && rt::Prefs::GetInt(keys::kVsync, 1) != 0;
  std::string why = "asked for with --headless";
  std::unique_ptr<rt::GameWindow> window;
  if (!headless && rt::GameWindow::DisplayAvailable(&why)) {
    // Labels need the font: a window without them is no game, so a missing font is an error.
    std::string fontError;
    if (!rt::render::Font::LoadUiFont(rt::AssetFiles(), host.options().assetsDir, &fontError)) {
      std::fprintf(stderr, "dinoscope: %s\n", rt::Printable(fontError).c_str());
      return 1;
    }
    window = rt::GameWindow::Open(host, windowOptions, &why);
  }
  if (scene.empty()) scene = window ? "MainMenu" : "Demo";
  // In the window the bot sits in front of the window's input: a person watches it play and
  // may still close the window.
  if (window) {
    WindowedRun run{scene, framesGiven ? frames : -1, fps, screenshot, processStart, sound != 0, {}};
    if (autoplay) {
      // The window closes once the result panel has been on screen for two seconds of game time.
      bot::HuntingBot* player =
          bot::HuntingBot::Install(host.engine(), bot::HuntingBot::PrefixOfQuarry(mission->quarry));
      run.over = [&host, player] {
        const float at = std::max(player->stats().wonAt, player->stats().lostAt);
        return at >= 0 && host.engine().time() > at + 2.0f;
      };
    }
    return RunWindowed(host, std::move(window), run);
  }
  if (!screenshot.empty()) {
    std::fprintf(stderr, "dinoscope: --screenshot needs a window: %s\n", rt::Printable(why).c_str());
    return 1;
  }

  if (autoplay) return Autoplay(host, *mission, scene, framesGiven ? frames : -1);

  // Headless demo: fixed 60 frames per second of game time, as fast as the machine runs.
  std::printf("dinoscope: headless demo of scene \"%s\" for %ld frames (%s)\n", scene.c_str(), frames,
              rt::Printable(why).c_str());
  std::fflush(stdout);
  if (!host.engine().LoadSceneNow(scene)) return 1;
  auto* device = host.engine().GetService<rt::DeviceService>();
  // With sound the demo runs in real time, so that what it plays is heard as it happens.
  auto* audio = host.engine().GetService<rt::AudioService>();
  const bool heard = sound == 1 && audio && audio->OpenDevice();
  auto next = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    if (heard) std::this_thread::sleep_until(next += std::chrono::microseconds(16667));
    host.engine().Frame(1.0f / 60.0f);
    if (device && device->quitRequested()) break;  // the game asked to quit
  }
  std::printf("dinoscope: %.1f s of game time played\n", host.engine().time());
  host.Quit();
  return 0;
}
