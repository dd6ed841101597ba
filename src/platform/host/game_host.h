// The game's process state: one engine, the player's preference store, the scenes of the
// assets folder. The game, the headless demo and the scenario runner all start it the same way.
#pragma once
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"

namespace rt {

struct HostOptions {
  std::filesystem::path dataDir;    // empty: the player's data folder (DefaultDataDir(PlatformDataFolder()))
  std::filesystem::path assetsDir;  // empty: DefaultAssetsDir()
  bool noStorage = false;           // nowhere lasting for the store: play goes on in memory, with its notice
};

// The folder for temporary files ($TMPDIR, else /tmp). False, with a message naming TMPDIR,
// when that is no folder: the tools need one for their throw-away data folders.
bool TemporaryFolder(std::filesystem::path* out, std::string* error);

class GameHost {
 public:
  explicit GameHost(HostOptions options);
  ~GameHost();  // quits
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  Engine& engine() { return *engine_; }
  PrefStore& prefs() { return *prefs_; }
  const HostOptions& options() const { return options_; }

  // Installs the game's services into `engine` in the order of the host's one table (the
  // GameHost does so into its own). False, with a log line each, when a module registers one
  // the table does not place (it is left out).
  static bool InstallServices(Engine& engine);
  static std::span<const std::string_view> ServiceOrder();  // that table, first installed first

  // As the game quits: unloads every scene (their destroy callbacks run) and flushes the store.
  void Quit();
  bool quit() const { return quit_; }  // Quit has run: the engine is gone

  // The assets folder when none is given: $DINOSCOPE_ASSETS; on Android the app's package
  // (AssetReader::kPackage); else the installed one beside
  // the program (<prefix>/share/dinoscope for <prefix>/bin/dinoscope, found from the program's
  // own folder, so an installed or moved tree runs); else, for a program still in the build
  // folder it was built in, the source tree's assets. False, with every place looked in, when
  // none of them holds a scenes folder (`out` is then the installed place).
  static bool FindAssetsDir(std::filesystem::path* out, std::string* error);
  static std::filesystem::path DefaultAssetsDir();  // FindAssetsDir's answer, found or not
  // The platform's own per-app data folder where it gives one: on Android the app's internal
  // storage (SDL_GetPrefPath). Empty on desktop Linux, whose folder follows XDG (DefaultDataDir).
  static std::filesystem::path PlatformDataFolder();

 private:
  HostOptions options_;
  std::unique_ptr<PrefStore> prefs_;
  std::unique_ptr<Engine> engine_;
  bool quit_ = false;
};

}  // namespace rt
