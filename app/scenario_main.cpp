// dinoscope-scenario: runs scenario scripts headless, each from a fresh process state.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"

namespace {

// The caller picks the stream: requested help goes to stdout, while usage after a mistake goes to
// stderr.
void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: dinoscope-scenario SCRIPT...\n"
               "Runs each scenario script (docs/scenarios.md) from a fresh process state and prints\n"
               "\"N passed, N failed\". Exit status: 0 when all passed, 1 when an expect failed,\n"
               "2 on a script error. A script whose name starts with - is given as ./-name.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> scripts;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    }
    // Arguments are all checked before any script runs, so a bad option placed last still stops
    // everything with 2. A lone "-" is refused too, while an empty argument is kept as a script
    // name.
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
  int passed = 0, failed = 0, worst = 0;
  for (const std::string& script : scripts) {
    auto r = runner.RunFile(script);
    if (r == rt::ScenarioRunner::kPassed) ++passed;
    else ++failed;
    // Keeps the highest result as the exit status: results 1, 2, 1 leave 2, while failed counts 3.
    if (r > worst) worst = r;
    // Flushed per script so that progress shows even when stdout is a pipe.
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return worst;
}
