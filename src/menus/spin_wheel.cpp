// SpinWheel: the free spin's clock, free and gold spins, the turn and the prizes.
#include "menus/spin_wheel.h"

#include <cstdio>

#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/pp_keys.h"
#include "progress/saturating.h"

void SpinWheel::Reflect(rt::ClassBuilder<SpinWheel>& c) {
  c.Field("prize", &SpinWheel::prize);
  // Key times and values stay within what a turn can use; tangents as steep as one may want.
  c.Field("animationCurves", &SpinWheel::animationCurves, rt::Range(-1e6, 1e6));
  c.State("spinning", &SpinWheel::spinning);
  c.State("anglePerItem", &SpinWheel::anglePerItem);
  c.State("randomTime", &SpinWheel::randomTime);
  c.State("itemNumber", &SpinWheel::itemNumber);
  c.Field("gold", &SpinWheel::gold);
  c.Field("cash", &SpinWheel::cash);
  c.Field("energy", &SpinWheel::energy);
  c.Field("gernade", &SpinWheel::gernade);
  c.Field("rewardPanel", &SpinWheel::rewardPanel);
  c.Field("goldPanel", &SpinWheel::goldPanel);
  c.Field("time", &SpinWheel::time);
  c.Field("particles", &SpinWheel::particles);
  c.State("goldSpin", &SpinWheel::goldSpin);
  c.Field("spinButton", &SpinWheel::spinButton);
  c.Handler("Spin", &SpinWheel::Spin);
  c.Handler("OnGoldSpin", &SpinWheel::OnGoldSpin);
  c.Handler("OnCollect", &SpinWheel::OnCollect);
  c.Handler("OnGold", &SpinWheel::OnGold);
  c.Handler("GetFreeCashAd", &SpinWheel::GetFreeCashAd);
  c.Handler("GetFreeSpinAd", &SpinWheel::GetFreeSpinAd);
  c.Handler("spinnerWaiter", &SpinWheel::spinnerWaiter);
  c.Handler("waitParticles", &SpinWheel::waitParticles);
}
DINO_COMPONENT(SpinWheel)

namespace {
void Show(rt::Object* o, bool shown) {
  if (o) o->SetActive(shown);
}
}  // namespace

std::string SpinWheel::Countdown(std::int64_t h, std::int64_t m, std::int64_t s) {
  char text[80];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                static_cast<long long>(s));
  return text;
}

rt::Object* SpinWheel::IconOf(int kind) const {
  switch (kind) {
    case 1:
    case 6: return energy;
    case 2:
    case 4: return gold;
    case 3:
    case 7: return cash;
    case 5:
    case 8: return gernade;
    default: return nullptr;
  }
}

bool SpinWheel::IsCash(int kind) { return kind == 3 || kind == 7; }

void SpinWheel::AddToBalance(int amount) {
  rt::Prefs::SetInt(keys::kEarnings, progress::SaturatingAdd(rt::Prefs::GetInt(keys::kEarnings), amount));
}

void SpinWheel::ShowWait(std::int64_t left) {
  const std::string countdown = Countdown(left / 3600, left / 60 % 60, left % 60);
  if (time) time->text = countdown;
  if (!spinButton) return;
  spinButton->interactable = left <= 0;
  if (rt::Text* label = rt::FindText(spinButton->gameObject()))
    label->text = left <= 0 ? std::string(kSpinReady) : "FREE SPIN IN " + countdown;
}

int SpinWheel::AmountOf(int kind) {
  switch (kind) {
    case 1:
    case 6: return 10;
    case 2:
    case 4: return 100;
    case 3:
    case 7: return 50;
    case 5:
    case 8: return 1;
    default: return 0;
  }
}

void SpinWheel::Start() {
  spinning = false;
  // The integer quotient, as the slots are laid out: 7 slots give 51 degrees, not 51.43.
  // NOLINTNEXTLINE(bugprone-integer-division)
  anglePerItem = prize.empty() ? 0.0f : static_cast<float>(360 / static_cast<int>(prize.size()));
  // The first start ever grants a free spin.
  if (rt::Prefs::GetInt(keys::kRoze) != -1) {
    rt::Prefs::SetInt(keys::kSpin, 1);
    rt::Prefs::SetInt(keys::kRoze, -1);
  }
}

void SpinWheel::Update() {
  if (const int spin = rt::Prefs::GetInt(keys::kSpin); spin != 0) {
    // Neither used (0) nor ready (1), as only a damaged save holds: a spin is ready, rather than
    // a ready clock over a button that never spins (only 1 spins) and nothing that sets it.
    if (spin != 1) rt::Prefs::SetInt(keys::kSpin, 1);
    ShowWait(0);
    return;
  }
  // The whole time since the last free spin counts, days included; a moment that cannot be
  // read back (the device's date format changed since) counts as long ago.
  std::uint64_t spun = 0;
  std::int64_t elapsed = kFreeSpinWaitSeconds;
  if (rt::ParseDateTime(rt::Prefs::GetString(keys::kSpinTime), &spun)) {
    const std::int64_t ticks = static_cast<std::int64_t>(rt::Device::NowTicks()) - static_cast<std::int64_t>(spun);
    const std::int64_t perSecond = static_cast<std::int64_t>(rt::kTicksPerSecond);
    elapsed = ticks / perSecond;
    // A spin after now (the clock was set back) counts as a spin made now: the wait is never
    // longer than twelve hours.
    if (ticks < 0) {
      rt::Prefs::SetString(keys::kSpinTime, rt::Device::NowText());
      elapsed = 0;
    }
  }
  if (elapsed >= kFreeSpinWaitSeconds) {
    rt::Prefs::SetInt(keys::kSpin, 1);
    ShowWait(0);
    return;
  }
  // From 11:59:59 just after the spin down to 00:00:00 in its last second.
  ShowWait(kFreeSpinWaitSeconds - 1 - elapsed);
}

void SpinWheel::HideIcons() {
  Show(energy, false);
  Show(gold, false);
  Show(cash, false);
  Show(gernade, false);
}

void SpinWheel::Draw() {
  randomTime = rt::Random::Range(1, 2);
  itemNumber = rt::Random::Range(0, static_cast<int>(prize.size()));
}

int SpinWheel::KindOfDrawnSlot() const {
  return itemNumber >= 0 && itemNumber < static_cast<int>(prize.size()) ? prize[itemNumber] : 0;
}

void SpinWheel::Spin() {
  HideIcons();
  if (rt::Prefs::GetInt(keys::kSpin) != 1 || spinning) return;
  Draw();
  rt::Prefs::SetString(keys::kSpinTime, rt::Device::NowText());
  rt::Prefs::SetInt(keys::kSpin, 0);
  StartRoutine(SpinTheWheel(2.0f * randomTime, anglePerItem * itemNumber + 360.0f * randomTime));
}

void SpinWheel::OnGoldSpin() {
  if (goldSpin != 0) return;
  const int balance = rt::Prefs::GetInt(keys::kEarnings);
  if (balance < kGoldSpinPrice) {
    Show(goldPanel, true);
    return;
  }
  goldSpin = 1;
  rt::Prefs::SetInt(keys::kEarnings, balance - kGoldSpinPrice);
  HideIcons();
  Draw();
  StartRoutine(SpinTheWheel(2.0f * randomTime, anglePerItem * itemNumber + 360.0f * randomTime));
  StartRoutine(spinnerWaiter());
}

rt::Routine SpinWheel::SpinTheWheel(float duration, float maxAngle) {
  spinning = true;
  float t = 0;
  const float start = transform().localEulerAngles().z;
  const float turn = maxAngle - start;
  const int curve = rt::Random::Range(0, static_cast<int>(animationCurves.size()));
  while (t < duration) {
    // Without curves the wheel turns evenly.
    const float f = t / duration;
    const float done = curve < static_cast<int>(animationCurves.size()) ? animationCurves[curve].Evaluate(f) : f;
    transform().SetLocalEulerAngles({0, 0, start + turn * done});
    t += rt::Time::deltaTime();
    co_await rt::NextFrame{};
  }
  transform().SetLocalEulerAngles({0, 0, start + turn});
  spinning = false;
  Show(rewardPanel, true);
  Show(IconOf(KindOfDrawnSlot()), true);
}

rt::Routine SpinWheel::spinnerWaiter() {
  co_await rt::WaitForSeconds(5.0f);
  goldSpin = 0;
}

rt::Routine SpinWheel::waitParticles() {
  co_await rt::WaitForSeconds(2.5f);
  Show(particles, false);
  Show(rewardPanel, false);
}

void SpinWheel::OnCollect() {
  const int kind = KindOfDrawnSlot();
  const int amount = AmountOf(kind);
  if (amount > 0)
    rt::Prefs::SetInt(PPKeys::CoinsKey, progress::SaturatingAdd(rt::Prefs::GetInt(PPKeys::CoinsKey), amount));
  // "YOU WON 50 CASH" is cash to spend: the balance gets it as well as the prize total.
  if (IsCash(kind)) AddToBalance(amount);
  Show(particles, true);
  StartRoutine(waitParticles());
}

void SpinWheel::OnGold() { Show(goldPanel, true); }

void SpinWheel::GetFreeCashAd() {
  rt::Prefs::SetInt(keys::kCash, progress::SaturatingAdd(rt::Prefs::GetInt(keys::kCash), kFreeCash));
  AddToBalance(kFreeCash);  // the bonus cash is spendable cash too
}

void SpinWheel::GetFreeSpinAd() {
  ShowWait(0);
  rt::Prefs::SetInt(keys::kSpin, 1);
}
