// AdmobIDS: the ad unit configuration record, an asset wired into the ad façade by the scene.
#pragma once
#include <string>

#include "platform/core/runtime.h"

namespace rt {
struct AdConfigRecord;
}

class AdmobIDS : public rt::Asset {
 public:
  static constexpr const char* kAssetType = "AdmobIDS";
  const char* typeName() const override { return kAssetType; }

  std::string BannerID;
  bool UseBanner = true;
  std::string RectBannerID;
  std::string InterstitialID;
  std::string RewardedID;  // kept for the record; rewarded requests use the built-in unit
};

// Fills `ids` from a record of the ads configuration file; false, with the bad field in
// `error`, leaving the record unloaded.
bool ReadAdmobIDS(const rt::AdConfigRecord& rec, AdmobIDS& ids, std::string* error);
