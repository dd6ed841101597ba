// MainMenu's gun shop: purchases, ad unlocks and the chosen rifle.
#include "menus/main_menu.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "ads/admob_controller.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/pp_keys.h"
#include "progress/saturating.h"

void MainMenu::Reflect(rt::ClassBuilder<MainMenu>& c) {
  c.Field("NotEnoughCash", &MainMenu::NotEnoughCash);
  c.Field("LocksList", &MainMenu::LocksList);
  c.State("VideoAdGunNum", &MainMenu::VideoAdGunNum);
  c.Field("cashText", &MainMenu::cashText);
  c.State("cash", &MainMenu::cash);
  c.Handler("updateCash", &MainMenu::updateCash);
  c.Handler("PurchaseGun", &MainMenu::PurchaseGun);
  c.Handler("Unlocked", &MainMenu::Unlocked);
  c.Handler("UnlockWithAds", &MainMenu::UnlockWithAds);
  c.Handler("ReceiveReward", &MainMenu::ReceiveReward);
  c.Handler("PlayerGuns", &MainMenu::PlayerGuns);
}
DINO_COMPONENT(MainMenu)

namespace {
// A decimal int with optional blanks around it; false for anything else.
bool ReadInt(std::string_view text, int* out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  return !text.empty() && ec == std::errc() && p == end;
}
}  // namespace

void MainMenu::updateCash() {
  cash = rt::Prefs::GetInt(keys::kEarnings);
  if (cashText) cashText->text = std::to_string(cash);
}

void MainMenu::PurchaseGun(std::string details) {
  // The argument is split at every ':'; the first piece is the price, the second the rifle.
  const std::string_view d = details;
  const std::size_t colon = d.find(':');
  const std::size_t next = colon == std::string_view::npos ? colon : d.find(':', colon + 1);
  int price = 0, gun = 0;
  if (colon == std::string_view::npos || !ReadInt(d.substr(0, colon), &price) ||
      !ReadInt(d.substr(colon + 1, next == std::string_view::npos ? next : next - colon - 1), &gun)) {
    // A scene's bad button: nothing is bought, nothing is charged.
    rt::Log::Warning("MainMenu.PurchaseGun: \"" + details + "\" is not price:rifle");
    return;
  }
  const int balance = rt::Prefs::GetInt(PPKeys::CashKey);
  const std::int64_t left = std::int64_t{balance} - price;
  if (left < 0) {
    if (NotEnoughCash) NotEnoughCash->SetActive(true);
  } else {
    rt::Prefs::SetInt(keys::kEarnings, progress::ClampToInt(left));
    rt::Prefs::SetString(keys::RifleFlagKey(gun), keys::kUnlocked);
    Unlocked(gun);
  }
  updateCash();
}

void MainMenu::Unlocked(int gunNum) {
  if (gunNum < 1 || gunNum > keys::kRifleFlagCount || gunNum > static_cast<int>(LocksList.size())) return;
  if (rt::Object* lock = LocksList[gunNum - 1]) lock->SetActive(false);
}

void MainMenu::UnlockWithAds(int gunNum) {
  VideoAdGunNum = gunNum;
  AdmobController::Instance()->ShowRewarded();
  // The shop does not wait for the ad's outcome.
  ReceiveReward();
}

void MainMenu::ReceiveReward() {
  rt::Prefs::SetString(keys::RifleFlagKey(VideoAdGunNum), keys::kUnlocked);
  Unlocked(VideoAdGunNum);
  rt::Log::Info("UnlockGun");
}

void MainMenu::PlayerGuns(int gunNumber) {
  rt::Prefs::SetInt(keys::kPlayerGuns, gunNumber);
  rt::Prefs::Flush();
}
