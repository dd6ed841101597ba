// Fuzz target: a scenario script's bytes run by the scenario runner from the project's scenario
// folder (so its fixtures load). Scripts that would run long (many frames) or reach outside a
// throw-away data folder are skipped: they are valid, only slow or unsafe for a fuzzer.
#include <cstdlib>
#include <sstream>

#include "fuzz_support.h"
#include "platform/scenario/scenario.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::SilenceStdout();
  return 0;
}

namespace {

// The frames a script may ask for in all, and the frame rate: enough for a few seconds of game.
constexpr double kMaxFrames = 600;
constexpr double kMaxFps = 120;

bool Bounded(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  double frames = 0;
  double fps = 60;
  int count = 0;
  while (std::getline(lines, line)) {
    if (++count > 200) return false;
    std::string err;
    const std::vector<std::string> w = rt::SplitScenarioLine(line, &err);
    if (w.empty()) continue;
    double n = 0;
    const bool number = rt::script::ReadNumber(w.back(), &n);
    if (w[0] == "data-dir" && (w.size() != 2 || w[1] != "fresh")) return false;
    if (w[0] == "fps" && (!number || n > kMaxFps)) return false;
    if (w[0] == "fps" && number && n >= 1) fps = n;
    // Below 10 fps a frame's game time is clamped to 0.1 s: a second takes ten frames.
    if (w[0] == "seconds" && number) frames += n * (fps < 10 ? 10 : fps);
    if ((w[0] == "frames" || w[0] == "drag") && number) frames += n;
    if (!(frames <= kMaxFrames)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  const std::string text = fuzzing::Text(data, size);
  if (!Bounded(text)) return 0;
  rt::ScenarioRunner runner;
  (void)runner.RunText(text, "fuzz.scn", std::filesystem::path(DINO_SOURCE_DIR) / "tests/scenarios");
  return 0;
}
