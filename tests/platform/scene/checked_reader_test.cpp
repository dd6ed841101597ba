// The config and asset readers as one: the shipped files load, the reader's own refusals, and a
// game whose every asset file is bad still starts, logs each and falls back.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/adsdk/ad_config.h"
#include "platform/adsdk/ad_service.h"
#include "platform/anim/model.h"
#include "platform/assets/asset_reader.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/host/game_host.h"
#include "platform/kit/rifle_profile.h"
#include "platform/scene/checked_reader.h"

namespace {

// Built from the source folder, so the tests find the shipped files whatever directory they are
// started from.
const std::string kAssets = DINO_SOURCE_DIR "/assets";

// Each loader returns false and fills the error text on refusal, and that text is streamed so a
// failure names the file and place. The exact counts of clips, rifles and models must be changed
// here whenever one is added to or removed from the shipped files.
TEST(ShippedAssets, EveryConfigAndAssetFileLoads) {
  std::string error;
  std::vector<std::unique_ptr<rt::SoundClip>> clips;
  EXPECT_TRUE(rt::LoadSoundBankFile(kAssets + "/sounds/bank.json", clips, &error)) << error;
  EXPECT_EQ(clips.size(), 29u);
  std::vector<std::unique_ptr<RifleProfile>> rifles;
  EXPECT_TRUE(LoadRifleProfilesFile(kAssets + "/config/rifles.json", rifles, &error)) << error;
  EXPECT_EQ(rifles.size(), 8u);
  rt::AdConfigFile ads;
  EXPECT_TRUE(rt::ReadAdConfigFile(kAssets + "/config/ads.json", &ads, &error)) << error;
  EXPECT_FALSE(ads.assets.empty());
  rt::AppConfig app;
  EXPECT_TRUE(rt::ReadAppConfigFile(kAssets + "/config/app.json", &app, &error)) << error;
  EXPECT_EQ(app.identifier, "com.dinoscope.game");
  int models = 0;
  // Visits each entry directly inside the folder, so anything put there has to load as a model.
  for (const auto& f : std::filesystem::directory_iterator(kAssets + "/models")) {
    // A new Model for each file, so parts or clips left from the one before cannot satisfy the
    // checks below.
    rt::Model m;
    EXPECT_TRUE(rt::LoadModelFile(f.path().string(), m, &error)) << error;
    EXPECT_FALSE(m.parts.empty()) << f.path();
    EXPECT_FALSE(m.clips.empty()) << f.path();
    ++models;
  }
  EXPECT_EQ(models, 11);
}

TEST(CheckedReader, RefusesWhatNoFileMayHold) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"",
       "f.json: line 1, column 1: invalid JSON: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {"{\"a\": 1,\n \"b\": }",
       "f.json: line 2, column 7: invalid JSON: syntax error while parsing value - unexpected "
       "'}'; expected '[', '{', or a literal"},
      {std::string(100000, '['), "f.json: (document): JSON nested deeper than 64 levels"},
      // Keys in pointers escape '/' and '~'.
      {R"({"a/b~": 1})", "f.json: /a~1b~0: unknown top-level key \"a/b~\" (expected identifier)"},
      {R"({"identifier": null})",
       "f.json: /identifier: expected a package name such as \"com.dinoscope.game\", got null"},
      {R"({"identifier": "single"})",
       "f.json: /identifier: expected a package name such as \"com.dinoscope.game\", got string \"single\""},
      {R"({"identifier": "com.example/evil?x=1"})",
       "f.json: /identifier: expected a package name such as \"com.dinoscope.game\", got string "
       "\"com.example/evil?x=1\""},
  };
  for (const Case& c : cases) {
    // Starts with a known value to check that a refused text leaves the caller's config as it was.
    rt::AppConfig out{"unchanged"};
    std::string error;
    // Cut to 80 characters so that a failure of the bracket case does not print all 100000 of
    // them.
    EXPECT_FALSE(rt::ParseAppConfig(c.text, "f.json", &out, &error)) << c.text.substr(0, 80);
    EXPECT_EQ(error, c.message) << c.text.substr(0, 80);
    EXPECT_EQ(out.identifier, "unchanged");
  }
  std::string error;
  rt::AppConfig out;
  // A path that does not exist and a path that is a folder get the same message.
  for (const std::string& path : {std::string("no/such/app.json"), kAssets + "/config"}) {
    EXPECT_FALSE(rt::ReadAppConfigFile(path, &out, &error));
    EXPECT_EQ(error, path + ": cannot read the file");
  }
  // A huge file is refused by its size, unread (sparse: it takes no room on the disk).
  auto huge = std::filesystem::temp_directory_path() / ("dino-huge-" + std::to_string(::getpid()) + ".json");
  // The unnamed stream closes at the end of this statement, so the file exists when resize_file,
  // which cannot create one, extends it to a single byte above the limit.
  std::ofstream(huge) << "{}";
  std::filesystem::resize_file(huge, rt::checked::kMaxFileBytes + 1);
  EXPECT_FALSE(rt::ReadAppConfigFile(huge.string(), &out, &error));
  EXPECT_EQ(error, huge.string() + ": the file is " + std::to_string(rt::checked::kMaxFileBytes + 1) +
                       " bytes, larger than the limit of " + std::to_string(rt::checked::kMaxFileBytes) + " bytes");
  std::filesystem::remove(huge);
}

// Every file the services read at install is bad: the engine still comes up, each refusal is
// logged once with its place, and each service falls back as it always has.
TEST(BadAssets, TheGameStartsLogsEachAndFallsBack) {
  rt::Log::SetEcho(false);
  // The checks below count exact log lines, so entries left by earlier tests have to go first.
  rt::Log::Clear();
  auto dir = std::filesystem::temp_directory_path() / ("dino-bad-assets-" + std::to_string(::getpid()));
  for (const char* sub : {"config", "sounds", "models"}) std::filesystem::create_directories(dir / sub);
  // Each file has one fault, and its place and kind are what the matching log line must name. The
  // unnamed streams close at once, so the contents are on disk before the engine starts.
  std::ofstream(dir / "sounds" / "bank.json") << R"({"clips": [{"name": "shot", "length": "long"}]})";
  std::ofstream(dir / "config" / "rifles.json") << R"({"rifles": [{"name": "Rifle1", "magazine": -1}]})";
  std::ofstream(dir / "config" / "ads.json") << R"({"network": {"fillRate": 2}})";
  std::ofstream(dir / "config" / "app.json") << R"({"identifier": 42})";
  std::ofstream(dir / "models" / "Bad.json") << R"({"parts": [{"name": "Body", "size": [1, 1]}]})";
  // A part without a size is accepted, so this model loads and shows that a refused neighbour does
  // not stop the rest of the folder.
  std::ofstream(dir / "models" / "Good.json") << R"({"parts": [{"name": "Body"}]})";
  // Lists the six files above by their paths relative to the assets folder.
  std::ofstream(dir / "manifest.txt") << rt::AssetReader::ManifestText({"config/ads.json", "config/app.json",
                                                                        "config/rifles.json", "models/Bad.json",
                                                                        "models/Good.json", "sounds/bank.json"});
  const std::string d = dir.string() + "/";
  {
    // The engine lives in its own block, so it is destroyed before the folder is deleted at the
    // end.
    rt::Engine engine;
    // Has to come before InstallServices, because the services read their files during that call.
    engine.SetAssetsDir(dir.string());
    rt::GameHost::InstallServices(engine);
    // Exactly 1: a refusal that is not logged fails the check, and so does one logged twice.
    EXPECT_EQ(rt::Log::Count("sound bank refused: " + d +
                             "sounds/bank.json: /clips/0/length: expected a number from "
                             "0.001 to 3600, got string \"long\""),
              1);
    EXPECT_EQ(rt::Log::Count("rifle profiles refused: " + d +
                             "config/rifles.json: /rifles/0/magazine: expected an "
                             "integer from 1 to 100, got number -1"),
              1);
    EXPECT_EQ(rt::Log::Count(d + "config/ads.json: /network/fillRate: expected a number from 0 to 1, got number 2"), 1);
    EXPECT_EQ(rt::Log::Count(d + "config/app.json: /identifier: expected a package name such as "
                                 "\"com.dinoscope.game\", got number 42; the application identifier stays "
                                 "com.dinoscope.game"),
              1);
    EXPECT_EQ(rt::Log::Count("model refused: " + d +
                             "models/Bad.json: /parts/0/size: expected an array of 3 numbers "
                             "[x, y, z], got an array of 2 elements"),
              1);
    // The fallbacks: no clips or rifles from a refused file, the other models, the network's
    // and the identifier's defaults.
    EXPECT_EQ(engine.FindAsset<rt::SoundClip>("shot"), nullptr);
    EXPECT_EQ(engine.FindAsset<RifleProfile>("Rifle1"), nullptr);
    EXPECT_EQ(engine.FindAsset<rt::Model>("Bad"), nullptr);
    EXPECT_NE(engine.FindAsset<rt::Model>("Good"), nullptr);
    // ASSERT rather than EXPECT, since the next line goes through the pointer and would crash on
    // null.
    ASSERT_NE(engine.GetService<rt::AdService>(), nullptr);
    EXPECT_TRUE(engine.GetService<rt::AdService>()->config().assets.empty());
    ASSERT_NE(engine.GetService<rt::DeviceService>(), nullptr);
    EXPECT_EQ(engine.GetService<rt::DeviceService>()->applicationIdentifier(), rt::kDefaultAppIdentifier);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
