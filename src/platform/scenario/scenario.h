// The scenario runner: plays scripts that drive the game headless as a player would and
// check what happened (docs/scenarios.md). Modules add their own commands and expressions.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/game_host.h"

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
  // Runs frames until the game clock has moved on by `seconds` times the time scale: a
  // frame's game time is clamped to Engine::kMaxFrameTime, so below 10 fps that takes more
  // frames than seconds x fps.
  void RunSeconds(double seconds);
  // The object at a path ("Canvas/PausePanel/ResumeButton") or a bare name that must be
  // unique in the loaded scenes; throws a ScenarioError otherwise (also for a path with an
  // empty name in it: a leading, doubled or trailing /).
  Object* Resolve(const std::string& path);
  // A path relative to the script's folder.
  std::filesystem::path ScriptPath(const std::string& relative) const;
  // ScriptPath of a file that must exist and be no folder; `what` starts the error message.
  std::filesystem::path ScriptFile(const std::string& relative, const std::string& what) const;
  // Adds an asset a script supplied. Replacing one of the same type and name is refused once
  // objects exist, since they may hold the old one.
  void AddAsset(std::unique_ptr<Asset> asset);

  // Set by a runner that shows the game (a window): plays the next frame in the window and
  // keeps its picture under `name` (false with the reason when it cannot); empty headless.
  // The frames between pictures are played without drawing, as headless.
  std::function<bool(const std::string& name, std::string* why)> screenshot;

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
// Reads `file` with the game's own loader for one kind of asset and adds the asset `name` it
// holds (ScenarioContext::AddAsset); throws a ScenarioError with the loader's message.
using ScenarioAssetLoader =
    std::function<void(ScenarioContext&, const std::string& name, const std::filesystem::path& file)>;

// Adds a command (`name args...`) or an expression (`name` followed by `argc` arguments).
void RegisterScenarioCommand(const std::string& name, ScenarioCommand fn);
void RegisterScenarioExpression(const std::string& name, int argc, ScenarioExpression fn);
// Adds a KIND to `asset-file KIND NAME PATH`.
void RegisterScenarioAssetKind(const std::string& kind, ScenarioAssetLoader load);

// The words of a script's commands, read strictly: every command file uses these, so that a
// typo is a script error naming the line and never a silently different number.
namespace script {
[[noreturn]] void Fail(const std::string& why);
// Exactly `n` arguments, else "usage: <usage>".
void NeedArgs(const std::vector<std::string>& args, std::size_t n, const char* usage);
// A finite number from `lo` to `hi`: "<what>: expected a number from lo to hi, got "w"".
double Number(const std::string& word, const char* what, double lo, double hi);
// Any number that is finite as a float.
float Float(const std::string& word, const char* what);
// A whole number from `lo` to `hi`, exactly: digits that overflow are an error, not a wrap.
long long Whole(const std::string& word, const char* what, long long lo, long long hi);
int Int(const std::string& word, const char* what);                 // any int
std::uint64_t Unsigned(const std::string& word, const char* what);  // 0 to 2^64 - 1 (seeds)
// A number as the comparison reads it (finite or not); false when the word is no number.
bool ReadNumber(const std::string& word, double* out);
// The shortest text that reads back as the same number.
std::string NumberText(double v);
std::string NumberText(float v);
}  // namespace script

class ScenarioRunner {
 public:
  enum Result { kPassed = 0, kFailed = 1, kError = 2 };
  // Runs one script from a fresh process state; messages go to stdout.
  Result RunFile(const std::filesystem::path& script);
  Result RunText(const std::string& text, const std::string& displayName, const std::filesystem::path& dir);

  // Called after each game the script starts (at its start, `restart`, `data-dir`) and before
  // each one ends (after its Quit): a window opens and closes around the game here.
  struct Hooks {
    std::function<void(ScenarioContext&)> hostStarted, hostEnding;
  };
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

 private:
  Hooks hooks_;
};

// Splits a script line into words: blanks separate, double quotes hold blanks, "" is empty.
std::vector<std::string> SplitScenarioLine(const std::string& line, std::string* error);

}  // namespace rt
