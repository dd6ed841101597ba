// The scenario runner's asset kind for the game's ad identifiers: `asset-file ad-config NAME
// PATH` reads the record NAME of an ads configuration file, checked as the game reads its own.
#include <filesystem>
#include <memory>
#include <string>

#include "ads/admob_ids.h"
#include "platform/adsdk/ad_config.h"
#include "platform/scenario/scenario.h"

namespace {

const bool kScenarioAssetKind = [] {
  rt::RegisterScenarioAssetKind(
      "ad-config", [](rt::ScenarioContext& ctx, const std::string& name, const std::filesystem::path& file) {
        rt::AdConfigFile config;
        std::string error;
        if (!rt::ReadAdConfigFile(file.string(), &config, &error)) rt::script::Fail("asset-file ad-config: " + error);
        for (const rt::AdConfigRecord& rec : config.assets) {
          if (rec.name != name) continue;
          if (rec.type != AdmobIDS::kAssetType)
            rt::script::Fail("asset-file ad-config: " + rec.where + ": unknown asset type \"" + rec.type +
                             "\" (expected AdmobIDS)");
          auto ids = std::make_unique<AdmobIDS>();
          ids->SetName(rec.name);
          if (!ReadAdmobIDS(rec, *ids, &error)) rt::script::Fail("asset-file ad-config: " + error);
          return ctx.AddAsset(std::move(ids));
        }
        rt::script::Fail("asset-file ad-config: " + file.string() + " has no record " + name);
      });
  return true;
}();

}  // namespace
