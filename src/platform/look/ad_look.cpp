// The ads' description: their titles and the full-screen ad on top.
#include "platform/look/ad_look.h"

namespace rt {

const char* ShownAdTitle(ShownAdKind kind) {
  switch (kind) {
    case ShownAdKind::Banner: return "Banner";
    case ShownAdKind::Rect: return "Medium rectangle";
    case ShownAdKind::Interstitial: return "Interstitial";
    case ShownAdKind::Rewarded: return "Rewarded ad";
    case ShownAdKind::Video: return "Video";
    case ShownAdKind::RewardedVideo: return "Rewarded video";
  }
  return "Ad";
}

const ShownAd* AdLook::top() const {
  for (auto it = ads.rbegin(); it != ads.rend(); ++it)
    if (it->fullScreen()) return &*it;
  return nullptr;
}

}  // namespace rt
