// dinoscope-scenario: runs scenario scripts headless, each from a fresh process state; with
// --window, in the game's window, writing each `layout NAME` screen's picture (scripts/screens).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scenario/scenario.h"
#include "platform/window/game_window.h"
#include "size_option.h"

namespace {

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: dinoscope-scenario [--window WxH [--quality low|medium|high] [--shots DIR]] SCRIPT...\n"
               "Runs each scenario script (docs/scenarios.md) from a fresh process state and prints\n"
               "\"N passed, N failed\". Exit status: 0 when all passed, 1 when an expect failed,\n"
               "2 on a script error. A script whose name starts with - is given as ./-name.\n"
               "With --window the game plays in a window of that size (on that preset) and each\n"
               "`layout NAME` writes DIR/NAME.png (DIR: the current folder) instead of checking.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> scripts;
  bool windowed = false;
  rt::WindowOptions windowOptions;
  windowOptions.vsync = false;
  // -1 means no --quality was given, and the preset is then left as the device has it.
  int quality = -1;
  std::filesystem::path shots = ".";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current option and moves i past it, so the loop does not read
    // it again as a script. Only a leading "--" marks the next argument as an option: "--shots
    // -out" takes "-out" as the folder.
    auto value = [&]() -> std::string {
      // An empty value, or the next option taken for one, is no value.
      if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::string_view(argv[i + 1]).starts_with("--")) {
        const std::string got = i + 1 >= argc    ? ""
                                : argv[i + 1][0] ? std::string(", got the option ") + argv[i + 1]
                                                 : ", got \"\"";
        std::fprintf(stderr, "dinoscope-scenario: %s needs a value%s\n", a.c_str(), got.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    if (a == "--window") {
      windowed = true;
      const std::string v = value();
      if (!ParseSize(v, &windowOptions.width, &windowOptions.height)) {
        std::fprintf(stderr, "dinoscope-scenario: --window takes WIDTHxHEIGHT, got \"%s\"\n", v.c_str());
        return 2;
      }
      continue;
    }
    if (a == "--quality") {
      const std::string v = value();
      // The presets map to levels 0, 1 and 2. Any other word falls back to -1, which here can only
      // mean a refused value.
      quality = v == "low" ? 0 : v == "medium" ? 1 : v == "high" ? 2 : -1;
      if (quality < 0) {
        std::fprintf(stderr, "dinoscope-scenario: --quality takes low, medium or high, got \"%s\"\n", v.c_str());
        return 2;
      }
      continue;
    }
    if (a == "--shots") {
      shots = value();
      continue;
    }
    // Options with a value have already continued the loop, so whatever still starts with a dash
    // is unknown.
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "dinoscope-scenario: unknown option %s\n", a.c_str());
      Usage(stderr);
      return 2;
    }
    scripts.push_back(a);
  }
  if (scripts.empty()) {
    Usage(stderr);
    return 2;
  }
  rt::Log::SetEcho(false);
  rt::ScenarioRunner runner;
  // Declared outside the hooks because they share it by reference: the first opens it on the
  // script's own host, the second closes it again.
  std::unique_ptr<rt::GameWindow> window;
  if (windowed) {
    runner.SetHooks({[&](rt::ScenarioContext& ctx) {
                       std::string why;
                       window = rt::GameWindow::Open(ctx.host(), windowOptions, &why);
                       if (!window) throw rt::ScenarioError("--window: " + why);
                       if (quality >= 0) ctx.engine().GetService<rt::DeviceService>()->SetQualityLevel(quality);
                       rt::GameWindow* w = window.get();
                       // The window pointer and the context are borrowed, so this function may be
                       // called only while both live, before the second hook resets the window.
                       ctx.screenshot = [w, &shots, &ctx](const std::string& name, std::string* why) {
                         // The request has to come before the frame, because the checks below
                         // expect that one frame to have written the picture. With --shots out,
                         // "layout menu" gives out/menu.png.
                         w->RequestScreenshot(shots / (name + ".png"));
                         w->Frame(ctx.frameTime());
                         if (!w->screenshotDone() || !w->screenshotError().empty()) {
                           *why = w->screenshotError();
                           return false;
                         }
                         return true;
                       };
                     },
                     [&](rt::ScenarioContext&) { window.reset(); }});
  }
  int passed = 0, failed = 0, worst = 0;
  for (const std::string& script : scripts) {
    auto r = runner.RunFile(script);
    if (r == rt::ScenarioRunner::kPassed) ++passed;
    else ++failed;
    // The exit status is the highest result of the scripts, not the last: results 0, 2, 1 print "1
    // passed, 2 failed" and return 2.
    if (r > worst) worst = r;
    // Shows each script's output as soon as it ends, even when stdout is a pipe or a file and
    // would be buffered.
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return worst;
}
