// DemoFunctions: the demo ad panel. Its buttons show the interstitial, the rectangle banner at
// either bottom corner and a rewarded ad for an item; it listens for the reward through the
// ad façade's static events while enabled and prints the reward, or why it failed, in a label.
#pragma once
#include <string>

#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class DemoFunctions : public rt::Behaviour {
 public:
  rt::Event OnRewarded;      // invoked when a reward arrives
  rt::Event OnRewardFailed;  // invoked by nothing; there for the scene to wire
  rt::Text* FailedReason = nullptr;

  static void Reflect(rt::ClassBuilder<DemoFunctions>& c);
  DemoFunctions() = default;
  DemoFunctions(const DemoFunctions& o);  // a copy subscribes on its own enable
  ~DemoFunctions() override;

  void OnEnable() override;   // listens to AdmobController's reward events
  void OnDisable() override;  // stops listening

  void ShowInterstitial();
  void ShowRectRight();  // the rectangle banner at the bottom right
  void ShowRectLeft();   // the rectangle banner at the bottom left
  void DestroyRect();
  void ShowRewarded();  // a rewarded ad for 100 "Davo Durud"
  void UserRewarded(const std::string& item, double amount);
  void UserRewardFailed(const std::string& reason);

  // The amount as the label shows it: the whole number, or its decimal text when it has a
  // fractional part or lies beyond an int.
  static std::string AmountText(double amount);

 private:
  int rewardedToken_ = 0;  // 0: not listening
  int failedToken_ = 0;
};
