// TimeRewards: the box's wait, its countdown and its pay.
#include "menus/time_rewards.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/saturating.h"

void TimeRewards::Reflect(rt::ClassBuilder<TimeRewards>& c) {
  // Up to a year's wait.
  c.Field("msToWait", &TimeRewards::msToWait, rt::Range(0, 365.0 * 24 * 3600 * 1000));
  c.State("rewardTime", &TimeRewards::rewardTime);
  c.State("dailyBoxBtn", &TimeRewards::dailyBoxBtn);
  c.Field("cashEffect", &TimeRewards::cashEffect);
  c.Field("anim", &TimeRewards::anim);
  c.Handler("DailyBoxClick", &TimeRewards::DailyBoxClick);
  c.Handler("openBox", &TimeRewards::openBox);
  c.Handler("closeBox", &TimeRewards::closeBox);
}
DINO_COMPONENT(TimeRewards)

namespace {
// "LastOpenBox" as an unsigned decimal number; 0 when missing or anything else.
std::uint64_t ReadTicks(const std::string& text) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  return !text.empty() && ec == std::errc() && p == end ? v : 0;
}
}  // namespace

std::string TimeRewards::TimeLeftText(double seconds) {
  // Rounded up once, then split, so the seconds never read 60.
  const double up = std::ceil(seconds);
  const long long whole = up > 0 ? static_cast<long long>(std::fmin(up, 9e15)) : 0;
  char text[64];
  std::snprintf(text, sizeof text, "%02lldM %02lldS ", whole / 60, whole % 60);
  return text;
}

double TimeRewards::SecondsLeft() const {
  // Whole milliseconds since the last opening; a clock set back before it wraps to a huge
  // difference, so the box is ready.
  const std::uint64_t elapsedMs = (rt::Device::NowTicks() - lastOpenBox) / 10000;
  return (static_cast<double>(msToWait) - static_cast<double>(elapsedMs)) / 1000.0;
}

bool TimeRewards::IsRewardReady() {
  if (SecondsLeft() < 0) {
    if (rewardTime) rewardTime->text = "Ready!";
    return true;
  }
  return false;
}

void TimeRewards::Start() {
  dailyBoxBtn = gameObject().GetComponent<rt::Button>();
  lastOpenBox = ReadTicks(rt::Prefs::GetString(keys::kLastOpenBox));
  rewardTime = rt::FindText(gameObject());
  if (!IsRewardReady() && dailyBoxBtn) dailyBoxBtn->interactable = false;
}

void TimeRewards::Update() {
  if (!dailyBoxBtn || dailyBoxBtn->interactable) return;
  if (IsRewardReady()) {
    dailyBoxBtn->interactable = true;
    return;
  }
  if (rewardTime) rewardTime->text = TimeLeftText(SecondsLeft());
}

void TimeRewards::DailyBoxClick() {
  lastOpenBox = rt::Device::NowTicks();
  rt::Prefs::SetString(keys::kLastOpenBox, std::to_string(lastOpenBox));
  if (dailyBoxBtn) dailyBoxBtn->interactable = false;
  rt::Prefs::SetInt(keys::kEarnings, progress::SaturatingAdd(rt::Prefs::GetInt(keys::kEarnings, 1), kReward));
  if (cashEffect) cashEffect->SetActive(true);
}

void TimeRewards::openBox() {
  if (!anim) return;
  anim->SetBool("Open", true);
  anim->SetBool("Close", false);
}

void TimeRewards::closeBox() {
  if (!anim) return;
  anim->SetBool("Open", false);
  anim->SetBool("Close", true);
}
