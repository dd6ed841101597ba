// The scenario runner: plays scripts that drive the game headless as a player would and
// check what happened (docs/scenarios.md). Modules add their own commands and expressions.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/app/game_host.h"

namespace rt {

// A script error (unknown command, bad arguments, missing object): the script exits 2.
struct ScenarioError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class ScenarioContext {
 public:
  GameHost& host() { return *host_; }
  Engine& engine() { return host_->engine(); }
  float frameTime() const { return 1.0f / fps_; }
  // Runs frames at the script's frame rate.
  void RunFrames(long n);
  // The object at a path ("Canvas/PausePanel/ResumeButton") or a bare name that must be
  // unique in the loaded scenes; throws a ScenarioError otherwise.
  Object* Resolve(const std::string& path);
  // A path relative to the script's folder.
  std::filesystem::path ScriptPath(const std::string& relative) const;

 private:
  friend class ScenarioRunner;
  std::unique_ptr<GameHost> host_;
  std::filesystem::path dataDir_;
  std::filesystem::path scriptDir_;
  bool ownsDataDir_ = false;
  int fps_ = 60;
};

using ScenarioCommand = std::function<void(ScenarioContext&, const std::vector<std::string>& args)>;
using ScenarioExpression = std::function<std::string(ScenarioContext&, const std::vector<std::string>& args)>;

// Adds a command (`name args...`) or an expression (`name` followed by `argc` arguments).
void RegisterScenarioCommand(const std::string& name, ScenarioCommand fn);
void RegisterScenarioExpression(const std::string& name, int argc, ScenarioExpression fn);

class ScenarioRunner {
 public:
  enum Result { kPassed = 0, kFailed = 1, kError = 2 };
  // Runs one script from a fresh process state; messages go to stdout.
  Result RunFile(const std::filesystem::path& script);
  Result RunText(const std::string& text, const std::string& displayName, const std::filesystem::path& dir);
};

// Splits a script line into words: blanks separate, double quotes hold blanks, "" is empty.
std::vector<std::string> SplitScenarioLine(const std::string& line, std::string* error);

}  // namespace rt
