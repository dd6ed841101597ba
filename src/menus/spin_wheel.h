// SpinWheel: the prize wheel. One free spin at first and again twelve hours after the last,
// gold spins for 10 cash; a spin draws its slot first and then turns the wheel (this object,
// about z) along an easing curve to rest on it; collecting adds the prize to "Coins", and a
// cash prize to the balance too.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/anim/curve.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class SpinWheel : public rt::Behaviour {
 public:
  // The free spin's wait, and the countdown's start (11:59:59).
  static constexpr std::int64_t kFreeSpinWaitSeconds = 12 * 3600;
  static constexpr int kGoldSpinPrice = 10;
  static constexpr int kFreeCash = 100;  // the video's bonus cash
  // What the free spin's button says while the spin is there.
  static constexpr const char* kSpinReady = "FREE SPIN";

  std::vector<int> prize;                           // scene: prize kind of each slot (1 … 8)
  std::vector<rt::AnimationCurve> animationCurves;  // scene: spin fraction → turn fraction
  bool spinning = false;
  float anglePerItem = 0;
  int randomTime = 0;
  int itemNumber = 0;
  rt::Object* gold = nullptr;  // scene: prize icons on the reward panel
  rt::Object* cash = nullptr;
  rt::Object* energy = nullptr;
  rt::Object* gernade = nullptr;
  rt::Object* rewardPanel = nullptr;  // scene: shown when the wheel stops
  rt::Object* goldPanel = nullptr;    // scene: too little cash for a gold spin
  rt::Text* time = nullptr;           // scene: the free spin's countdown
  rt::Object* particles = nullptr;    // scene: shown on collect
  int goldSpin = 0;                   // 1 while gold spins are locked out
  rt::Button* spinButton = nullptr;   // scene: the free spin's button, switched off while it waits

  static void Reflect(rt::ClassBuilder<SpinWheel>& c);

  void Start() override;
  void Update() override;  // the free spin's clock

  void Spin();
  void OnGoldSpin();
  void OnCollect();
  void OnGold();
  void GetFreeCashAd();
  void GetFreeSpinAd();
  rt::Routine SpinTheWheel(float duration, float maxAngle);
  rt::Routine spinnerWaiter();
  rt::Routine waitParticles();

  // "HH:MM:SS" of the three numbers, each at least two digits.
  static std::string Countdown(std::int64_t h, std::int64_t m, std::int64_t s);
  // The prize icon and "Coins" amount of a prize kind (none and 0 for an unknown kind).
  rt::Object* IconOf(int kind) const;
  static int AmountOf(int kind);
  // Whether a prize kind is cash (its icon is `cash`), which the balance receives too.
  static bool IsCash(int kind);

 private:
  void HideIcons();
  // Shows the countdown of `left` seconds, and the spin button on (nothing left) or off with
  // the time left.
  void ShowWait(std::int64_t left);
  // Adds `amount` to the balance "Earnings", stopping at the int's limit.
  static void AddToBalance(int amount);
  void Draw();
  int KindOfDrawnSlot() const;
};
