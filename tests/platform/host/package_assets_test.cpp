// The game started on the package root, as on Android: every asset comes through the one reader
// by its path inside the assets, and the scenes and models from the manifest.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/anim/model.h"
#include "platform/assets/asset_reader.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/kit/rifle_profile.h"

namespace {

namespace fs = std::filesystem;

// On the desktop SDL opens a package path relative to the working folder, so the game's assets
// folder as the working folder stands in for the package.
TEST(PackageAssets, TheGameStartsAndLoadsItsScenesFromThePackageRoot) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  const fs::path before = fs::current_path();
  const fs::path data = fs::temp_directory_path() / ("dino-package-" + std::to_string(::getpid()));
  fs::current_path(DINO_SOURCE_DIR "/assets");
  {
    rt::GameHost host({data, std::string(rt::AssetReader::kPackage)});
    rt::Engine& engine = host.engine();
    const auto names = engine.SceneNames();
    for (const char* scene : {"MainMenu", "Level1", "Level6"})
      EXPECT_NE(std::find(names.begin(), names.end(), scene), names.end()) << scene;
    EXPECT_NE(engine.FindAsset<rt::Model>("Stegosaurus"), nullptr);
    EXPECT_NE(engine.FindAsset<RifleProfile>("Rifle1"), nullptr);
    EXPECT_NE(engine.FindAsset<rt::SoundClip>("shot"), nullptr);
    EXPECT_TRUE(engine.LoadSceneNow("Level1")) << engine.lastLoadError();
    // No reader missed its file: each says so in a line of its own when it does.
    for (const std::string& line : rt::Log::Lines())
      for (const char* missed : {"no scenes", "no models", "no rifle profiles", "no sound bank", "no ads configuration",
                                 "model refused", "no UI font"})
        EXPECT_NE(line.rfind(missed, 0), 0u) << line;
  }
  fs::current_path(before);
  fs::remove_all(data);
}

}  // namespace
