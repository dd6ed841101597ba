// dinoscope-scenario: runs scenario scripts headless, each from a fresh process state.
#include <cstdio>

#include "platform/core/log.h"
#include "platform/scenario/scenario.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dinoscope-scenario SCRIPT...\n");
    return 2;
  }
  rt::Log::SetEcho(false);
  rt::ScenarioRunner runner;
  int passed = 0, failed = 0, worst = 0;
  for (int i = 1; i < argc; ++i) {
    auto r = runner.RunFile(argv[i]);
    if (r == rt::ScenarioRunner::kPassed) ++passed;
    else ++failed;
    if (r > worst) worst = r;
    std::fflush(stdout);
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  return worst;
}
