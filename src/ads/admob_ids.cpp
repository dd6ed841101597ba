// Loads the AdmobIDS records of the ads configuration file into the engine's assets at install.
#include "ads/admob_ids.h"

#include <memory>
#include <variant>

#include "platform/adsdk/ad_service.h"
#include "platform/scenario/scenario.h"

namespace {

// Fills `ids` from a record; on a bad field says which and leaves the record unloaded.
bool Apply(const rt::AdConfigRecord& rec, AdmobIDS& ids, std::string* error) {
  auto fail = [error](const std::string& why) {
    *error = why;
    return false;
  };
  for (const rt::AdConfigField& f : rec.fields) {
    std::string* text = f.key == "BannerID"         ? &ids.BannerID
                        : f.key == "RectBannerID"   ? &ids.RectBannerID
                        : f.key == "InterstitialID" ? &ids.InterstitialID
                        : f.key == "RewardedID"     ? &ids.RewardedID
                                                    : nullptr;
    if (text) {
      const std::string* v = std::get_if<std::string>(&f.value);
      if (!v) return fail(f.where + ": expected a string (an ad unit identifier)");
      *text = *v;
    } else if (f.key == "UseBanner") {
      const bool* v = std::get_if<bool>(&f.value);
      if (!v) return fail(f.where + ": expected true or false");
      ids.UseBanner = *v;
    } else {
      return fail(f.where + ": unknown AdmobIDS field (BannerID, UseBanner, RectBannerID, InterstitialID, RewardedID)");
    }
  }
  return true;
}

// Turns the configuration file's AdmobIDS records into assets, so scenes can name them.
class AdmobIDSLoader : public rt::Service {
 public:
  explicit AdmobIDSLoader(rt::Engine& engine) {
    auto* ads = engine.GetService<rt::AdService>();
    if (!ads) return;
    for (const rt::AdConfigRecord& rec : ads->config().assets) {
      if (rec.type != AdmobIDS::kAssetType) {
        rt::Log::Warning(rec.where + ": unknown asset type \"" + rec.type + "\" (expected AdmobIDS)");
        continue;
      }
      auto ids = std::make_unique<AdmobIDS>();
      ids->SetName(rec.name);
      std::string error;
      if (!Apply(rec, *ids, &error)) {
        rt::Log::Error(error);
        continue;
      }
      engine.AddAsset(std::move(ids));
    }
  }
};

// Scripts bring records of their own (`asset-file ad-config NAME PATH`): the record NAME of an
// ads configuration file, read and checked as the game reads its own at start.
const bool kScenarioAssetKind = [] {
  rt::RegisterScenarioAssetKind("ad-config", [](rt::ScenarioContext& ctx, const std::string& name,
                                                const std::filesystem::path& file) {
    rt::AdConfigFile config;
    std::string error;
    if (!rt::ReadAdConfigFile(file.string(), &config, &error)) rt::script::Fail("asset-file ad-config: " + error);
    for (const rt::AdConfigRecord& rec : config.assets) {
      if (rec.name != name) continue;
      if (rec.type != AdmobIDS::kAssetType)
        rt::script::Fail("asset-file ad-config: " + rec.where + ": unknown asset type \"" + rec.type + "\" (expected AdmobIDS)");
      auto ids = std::make_unique<AdmobIDS>();
      ids->SetName(rec.name);
      if (!Apply(rec, *ids, &error)) rt::script::Fail("asset-file ad-config: " + error);
      return ctx.AddAsset(std::move(ids));
    }
    rt::script::Fail("asset-file ad-config: " + file.string() + " has no record " + name);
  });
  return true;
}();

}  // namespace

DINO_SERVICE(AdmobIDSLoader, 26)
