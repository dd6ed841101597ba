// Loads the AdmobIDS records of the ads configuration file into the engine's assets at install.
#include "ads/admob_ids.h"

#include <memory>
#include <variant>

#include "platform/adsdk/ad_service.h"
#include "platform/core/service.h"

// Fills `ids` from a record; on a bad field says which and leaves the record unloaded.
bool ReadAdmobIDS(const rt::AdConfigRecord& rec, AdmobIDS& ids, std::string* error) {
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

namespace {

// Turns the configuration file's AdmobIDS records into assets, so scenes can name them.
class AdmobIDSLoader : public rt::Service {
 public:
  explicit AdmobIDSLoader(rt::World& world) {
    auto* ads = world.GetService<rt::AdService>();
    if (!ads) return;
    for (const rt::AdConfigRecord& rec : ads->config().assets) {
      if (rec.type != AdmobIDS::kAssetType) {
        rt::Log::Warning(rec.where + ": unknown asset type \"" + rec.type + "\" (expected AdmobIDS)");
        continue;
      }
      auto ids = std::make_unique<AdmobIDS>();
      ids->SetName(rec.name);
      std::string error;
      if (!ReadAdmobIDS(rec, *ids, &error)) {
        rt::Log::Error(error);
        continue;
      }
      world.AddAsset(std::move(ids));
    }
  }
};

}  // namespace

DINO_SERVICE(AdmobIDSLoader)
