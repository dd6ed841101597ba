// TimeRewards: the timed reward box. Once its wait has passed since it was last opened the
// button shows "Ready!" and can be pressed; opening it pays 100 and starts the wait again,
// the button showing the time left.
#pragma once
#include <cstdint>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class TimeRewards : public rt::Behaviour {
 public:
  static constexpr int kReward = 100;

  float msToWait = 5000;              // scene: milliseconds between openings
  rt::Text* rewardTime = nullptr;     // the first label of the object or its children
  rt::Button* dailyBoxBtn = nullptr;  // the button on this object
  std::uint64_t lastOpenBox = 0;      // last opening, in ticks of local time
  rt::Object* cashEffect = nullptr;   // scene: shown when the box pays
  rt::Animator* anim = nullptr;       // scene: the box's animator

  static void Reflect(rt::ClassBuilder<TimeRewards>& c);

  void Start() override;
  void Update() override;

  // True, with "Ready!" shown, once the wait is over.
  bool IsRewardReady();
  void DailyBoxClick();
  void openBox();
  void closeBox();

  // The time left as the box shows it: "04M 06S " for 4 min 5.2 s (seconds rounded up).
  static std::string TimeLeftText(double seconds);

 private:
  double SecondsLeft() const;
};
