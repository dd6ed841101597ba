// Starting and quitting the game's process state.
#include "platform/host/game_host.h"
#include "platform/core/service.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/assets/asset_reader.h"
#include "platform/core/log.h"
#include "platform/look/notice_look.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/scene/scene_file.h"

// The build's places (src/CMakeLists.txt): the source tree's assets, the build folder, and the
// assets' place relative to the installed program's folder.
#ifndef DINO_SOURCE_ASSETS
#define DINO_SOURCE_ASSETS "assets"
#endif
#ifndef DINO_BUILD_DIR
#define DINO_BUILD_DIR ""
#endif
#ifndef DINO_INSTALLED_ASSETS
#define DINO_INSTALLED_ASSETS "../share/dinoscope"
#endif

namespace rt {
namespace {
// The game, assembled: every module's service (and the game's set-up steps) by name, in the
// order they are installed, which is also their order in each step of a frame.
constexpr std::string_view kGameServices[] = {
    "KitKeys",           // the game's preference keys, handed to the kit and audio before them
    "AudioKeys",         //
    "InputService",      // gathers this frame's contacts before anything reads them
    "PhysicsWorld",      //
    "KitService",        // after the physics world, so bullets see this step's world
    "WidgetService",     // after the input service, whose contacts it presses with
    "DesktopControls",   // after the widgets, which press on-screen buttons first
    "PadControls",       // after the desktop controls
    "AdService",         //
    "AdmobIDSLoader",    // the game's ad identifiers, into the ad service just made
    "VideoAdService",    //
    "AdDisplay",         // after the widgets, which ask it first, and the ad services
    "AnimationService",  //
    "AudioService",      //
    "DeviceService",     //
    "HuntRecording",     // last: it records what the others made of the frame
};

// Lets the store flush on its own between frames, and tells the screen when the store in use
// cannot save (its notice).
class PrefsPoller : public Service, public LookSource<NoticeLook> {
 public:
  PrefsPoller(const Engine& engine, PrefStore& store) : LookSource(engine), store_(store) {}
  void OnFrameEnd() override { store_.Poll(); }
  void Describe(NoticeLook& look) const override {
    const PrefStore& inUse = Prefs::Store();
    look.text = inUse.Notice();  // "" while the store saves as it should
  }

 private:
  PrefStore& store_;
};
}  // namespace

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

namespace {
// The folder the running program lies in ("" when the system does not say).
std::filesystem::path ProgramFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}

bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  if (outer.empty()) return false;
  std::error_code ec;
  const auto a = std::filesystem::weakly_canonical(inner, ec);
  const auto b = std::filesystem::weakly_canonical(outer, ec);
  const auto rel = a.lexically_relative(b);
  return !ec && !rel.empty() && *rel.begin() != "..";
}

bool HoldsScenes(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "scenes", ec);
}
}  // namespace

bool GameHost::FindAssetsDir(std::filesystem::path* out, std::string* error) {
  if (const char* env = std::getenv("DINOSCOPE_ASSETS"); env && *env) {
    *out = env;
    if (HoldsScenes(*out)) return true;
    *error = "DINOSCOPE_ASSETS is \"" + out->string() + "\", which holds no scenes folder";
    return false;
  }
#if defined(__ANDROID__)
  *out = std::string(AssetReader::kPackage);  // the app's package holds them
  return true;
#endif
  const std::filesystem::path program = ProgramFolder();
  const std::filesystem::path installed = (program / DINO_INSTALLED_ASSETS).lexically_normal();
  *out = installed;
  if (!program.empty() && HoldsScenes(installed)) return true;
  if (Within(program, DINO_BUILD_DIR) && HoldsScenes(DINO_SOURCE_ASSETS)) {
    *out = DINO_SOURCE_ASSETS;
    return true;
  }
  *error = program.empty() ? std::string("the program's own folder is unknown (") + SDL_GetError() + ")"
                           : "no assets at " + installed.string() + " (beside the program)";
  *error += "; give the assets folder with --assets DIR or DINOSCOPE_ASSETS";
  return false;
}

std::filesystem::path GameHost::DefaultAssetsDir() {
  std::filesystem::path dir;
  std::string error;
  FindAssetsDir(&dir, &error);
  return dir;
}

std::filesystem::path GameHost::PlatformDataFolder() {
#if defined(__ANDROID__)
  // The app's internal storage; SDL makes the folder.
  if (char* path = SDL_GetPrefPath("dinoscope", "dinoscope")) {
    std::filesystem::path dir(path);
    SDL_free(path);
    return dir;
  }
  Log::Error(std::string("no data folder from the system: ") + SDL_GetError());
#endif
  return {};
}

GameHost::GameHost(HostOptions options) : options_(std::move(options)) {
  if (options_.assetsDir.empty()) options_.assetsDir = DefaultAssetsDir();
  if (options_.dataDir.empty()) options_.dataDir = DefaultDataDir(PlatformDataFolder());
  SqlitePrefOptions storeOptions;
  storeOptions.noStorage = options_.noStorage;
  prefs_ = SqlitePrefStore::Open(options_.dataDir, storeOptions);
  Prefs::SetStore(prefs_.get());
  engine_ = std::make_unique<Engine>();
  engine_->AddService<PrefsPoller>(*engine_, *prefs_);
  engine_->SetAssetsDir(options_.assetsDir.string());
  engine_->SetDataDir(options_.dataDir.string());
  InstallServices(*engine_);
  RegisterAssetScenes(*engine_, AssetReader(options_.assetsDir.string()));
}

std::span<const std::string_view> GameHost::ServiceOrder() { return kGameServices; }

bool GameHost::InstallServices(Engine& engine) {
  bool complete = true;
  for (const std::string& name : ServiceRegistry::Names())
    if (std::find(std::begin(kGameServices), std::end(kGameServices), name) == std::end(kGameServices)) {
      Log::Error("the service " + name + " has no place in the game host's table, so it is not installed");
      complete = false;
    }
  // A name no module of this program registered is skipped: a program links only what it needs.
  for (std::string_view name : kGameServices)
    if (ServiceRegistry::Installer install = ServiceRegistry::Find(name)) install(engine);
  return complete;
}

GameHost::~GameHost() { Quit(); }

void GameHost::Quit() {
  if (quit_) return;
  quit_ = true;
  engine_->UnloadAll();
  engine_.reset();
  prefs_->Close();
  Prefs::SetStore(nullptr);
}

}  // namespace rt
