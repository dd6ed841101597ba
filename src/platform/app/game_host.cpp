// Starting and quitting the game's process state.
#include "platform/app/game_host.h"

#include <SDL_filesystem.h>

#include <cstdlib>

#include "platform/assets/asset_reader.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/scene/scene_file.h"

#ifndef DINO_DEFAULT_ASSETS
#define DINO_DEFAULT_ASSETS "assets"
#endif

namespace rt {
namespace {
// Lets the store flush on its own between frames.
class PrefsPoller : public Service {
 public:
  // Keeps a reference only, so the store must outlive the engine that holds this service;
  // GameHost::Quit destroys the engine first.
  explicit PrefsPoller(PrefStore& store) : store_(store) {}
  void OnFrameEnd() override { store_.Poll(); }

 private:
  PrefStore& store_;
};
}  // namespace

// On failure `error` names the system's reason and, when TMPDIR is set, its value. Both pointers
// must be valid.
bool TemporaryFolder(std::filesystem::path* out, std::string* error) {
  std::error_code ec;
  *out = std::filesystem::temp_directory_path(ec);
  if (!ec) return true;
  const char* env = std::getenv("TMPDIR");
  *error = std::string("no folder for temporary files: ") +
           (env ? "TMPDIR is \"" + std::string(env) + "\" (" + ec.message() + ")" : ec.message()) +
           "; set TMPDIR to a folder that exists";
  return false;
}

std::filesystem::path GameHost::DefaultAssetsDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("DINOSCOPE_ASSETS"); env && *env) return env;
#if defined(__ANDROID__)
  return std::string(AssetReader::kPackage);
#else
  return DINO_DEFAULT_ASSETS;
#endif
}

std::filesystem::path GameHost::PlatformDataFolder() {
#if defined(__ANDROID__)
  // The app's internal storage; SDL makes the folder.
  if (char* path = SDL_GetPrefPath("dinoscope", "dinoscope")) {
    std::filesystem::path dir(path);
    // SDL allocated the string and `dir` holds its own copy, so it can be freed here.
    SDL_free(path);
    return dir;
  }
  Log::Error(std::string("no data folder from the system: ") + SDL_GetError());
#endif
  return {};
}

// The order matters: the preference store is in place before the engine and its services exist,
// and the folders are set before InstallAll because AudioService reads the assets folder in its
// constructor.
GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
  if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
  if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir(PlatformDataFolder());
  SqlitePrefOptions storeOptions;
  storeOptions.noStorage = options_.noStorage;
  prefs_ = SqlitePrefStore::Open(options_.dataDir, storeOptions);
  Prefs::SetStore(prefs_.get());
  engine_ = std::make_unique<Engine>();
  engine_->AddService<PrefsPoller>(*prefs_);
  engine_->SetAssetsDir(options_.assetsDir.string());
  engine_->SetDataDir(options_.dataDir.string());
  ServiceRegistry::InstallAll(*engine_);
  RegisterAssetScenes(*engine_, AssetReader(options_.assetsDir.string()));
}

GameHost::~GameHost() { Quit(); }

void GameHost::Quit() {
  // The destructor calls Quit too, so a second call must not touch the engine that is already
  // gone.
  if (quit_) return;
  quit_ = true;
  engine_->UnloadAll();
  // The engine goes before the store closes, since PrefsPoller holds a reference to the store.
  engine_.reset();
  prefs_->Close();
  Prefs::SetStore(nullptr);
}

}  // namespace rt
