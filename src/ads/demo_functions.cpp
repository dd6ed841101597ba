// The demo ad panel: its buttons' calls on the ad façade and the label's texts of a reward.
#include "ads/demo_functions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "ads/admob_controller.h"
#include "platform/core/number_text.h"

// Connects a panel's buttons to the one ad façade and writes the outcome of a rewarded ad into a
// label. Button handlers go through AdmobController::Instance(), which creates the façade if none
// is loaded. Results come back separately, through the façade's static events, which the panel
// hears only between OnEnable and OnDisable.
void DemoFunctions::Reflect(rt::ClassBuilder<DemoFunctions>& c) {
  c.Field("OnRewarded", &DemoFunctions::OnRewarded);
  c.Field("OnRewardFailed", &DemoFunctions::OnRewardFailed);
  c.Field("FailedReason", &DemoFunctions::FailedReason);
  c.Handler("ShowInterstitial", &DemoFunctions::ShowInterstitial);
  c.Handler("ShowRectRight", &DemoFunctions::ShowRectRight);
  c.Handler("ShowRectLeft", &DemoFunctions::ShowRectLeft);
  c.Handler("DestroyRect", &DemoFunctions::DestroyRect);
  c.Handler("ShowRewarded", &DemoFunctions::ShowRewarded);
  c.Handler("UserRewardFailed", &DemoFunctions::UserRewardFailed);
}
DINO_COMPONENT(DemoFunctions)

DemoFunctions::DemoFunctions(const DemoFunctions& o)
    : rt::Behaviour(o), OnRewarded(o.OnRewarded), OnRewardFailed(o.OnRewardFailed), FailedReason(o.FailedReason) {}

DemoFunctions::~DemoFunctions() {
  // The static events outlive every scene: a listener left on them would call a freed panel.
  OnDisable();
}

void DemoFunctions::OnEnable() {
  // A token other than 0 means already listening; without this test a second enable would handle
  // each reward twice.
  if (rewardedToken_ == 0)
    rewardedToken_ = AdmobController::OnUserRewarded.Add(
        [this](const std::string& item, double amount) { UserRewarded(item, amount); });
  if (failedToken_ == 0)
    failedToken_ = AdmobController::OnUserRewardedFailed.Add([this](const std::string& why) { UserRewardFailed(why); });
}

void DemoFunctions::OnDisable() {
  if (rewardedToken_ != 0) AdmobController::OnUserRewarded.Remove(rewardedToken_);
  if (failedToken_ != 0) AdmobController::OnUserRewardedFailed.Remove(failedToken_);
  // Zeroed so that the destructor's call after a normal disable removes nothing twice, and so that
  // OnEnable can subscribe again.
  rewardedToken_ = failedToken_ = 0;
}

void DemoFunctions::ShowInterstitial() { AdmobController::Instance()->ShowInterstitial(); }

void DemoFunctions::ShowRectRight() {
  // ShowRectBanner takes the plain number and checks it itself, hence the cast.
  AdmobController::Instance()->ShowRectBanner(static_cast<int>(rt::AdPosition::BottomRight));
}

void DemoFunctions::ShowRectLeft() {
  AdmobController::Instance()->ShowRectBanner(static_cast<int>(rt::AdPosition::BottomLeft));
}

void DemoFunctions::DestroyRect() {
  AdmobController* ads = AdmobController::Instance();
  if (ads->RectBanner) ads->RectBanner->Destroy();  // RectBanner keeps referring to it
}

void DemoFunctions::ShowRewarded() { AdmobController::Instance()->ShowRewarded("Davo Durud", 100); }

std::string DemoFunctions::AmountText(double amount) {
  // Whole amounts print without a fraction, so 100.0 gives "100". The range is tested before the
  // cast, because converting a double that does not fit an int is undefined. 2.5, 3000000000 and
  // NaN all go on to the general conversion below.
  if (std::isfinite(amount) && amount == std::trunc(amount) && amount >= std::numeric_limits<int>::min() &&
      amount <= std::numeric_limits<int>::max())
    return std::to_string(static_cast<int>(amount));
  char buf[32];
  auto [end, ec] = rt::ToChars(buf, buf + sizeof buf, amount);
  // The characters written are not null-terminated, so the string is built from the end pointer.
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// OnRewarded fires even when no label is wired. It runs first, so any text its listeners put in
// the label is overwritten.
void DemoFunctions::UserRewarded(const std::string& item, double amount) {
  OnRewarded.Invoke();
  if (FailedReason) FailedReason->text = "Reward Successfully\nItem: " + item + "\nAmount: " + AmountText(amount);
}

// Without a label this does nothing; an empty reason still shows the heading and a bare "Reason:".
void DemoFunctions::UserRewardFailed(const std::string& reason) {
  if (FailedReason) FailedReason->text = "Reward Failed\nReason:" + reason;
}
