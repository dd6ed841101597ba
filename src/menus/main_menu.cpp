// The main menu's controller.
#include "menus/main_menu.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "ads/admob_controller.h"
#include "ads/tarvo_ads_plug.h"
#include "platform/audio/audio_service.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/pp_keys.h"
#include "progress/saturating.h"

// Runs the main menu over the preference store, which holds the balance and the rifle flags; cash
// is only a copy for the label. Start seeds the store on a first run and then brings the label and
// locks into line with it, and Update watches the stored balance for changes. A purchase or an ad
// unlock writes the rifle's flag first and hides its lock second, so the next Start finds the same
// state.
void MainMenu::Reflect(rt::ClassBuilder<MainMenu>& c) {
  c.Field("ExitMenu", &MainMenu::ExitMenu);
  c.Field("tabs", &MainMenu::tabs);
  c.Field("LocksList", &MainMenu::LocksList);
  c.Field("levelCanvas", &MainMenu::levelCanvas);
  c.Field("cashText", &MainMenu::cashText);
  c.State("cash", &MainMenu::cash);
  c.State("tarvoad", &MainMenu::tarvoad);
  c.Handler("updateCash", &MainMenu::updateCash);
  c.Handler("DisableTabs", &MainMenu::DisableTabs);
  c.Handler("SelectTabsBtn", &MainMenu::SelectTabsBtn);
  c.Handler("OnlineLinks", &MainMenu::OnlineLinks);
  c.Handler("Exit", &MainMenu::Exit);
  c.Handler("TarvoVideoRewardAd", &MainMenu::TarvoVideoRewardAd);
  c.Handler("Sound", &MainMenu::Sound);
  c.Handler("checkSound", &MainMenu::checkSound);
  c.Handler("Qulaity", &MainMenu::Qulaity);
  c.Field("NotEnoughCash", &MainMenu::NotEnoughCash);
  c.State("VideoAdGunNum", &MainMenu::VideoAdGunNum);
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
  // from_chars takes a minus sign but no plus, so one leading plus is dropped here: "+5" reads as
  // 5.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, *out);
  // from_chars stops quietly at the first character it can't use, so "25x" would pass as 25
  // without the end check. A number too big for int fails through ec.
  return !text.empty() && ec == std::errc() && p == end;
}
}  // namespace

void MainMenu::Start() {
  // The first run starts with the default balance; afterwards the balance is what the hunts
  // paid and the shop spent (writing it every time would throw all of that away).
  if (!rt::Prefs::HasKey(keys::kEarnings)) rt::Prefs::SetInt(keys::kEarnings, keys::kDefaultBalance);
  // Comes after the seeding above, so a first run shows the default balance.
  updateCash();

  // First run: every rifle locked but the first. "Gun1" alone decides.
  if (!rt::Prefs::HasKey(keys::RifleFlagKey(1))) {
    // The loop locks rifle 1 too, so its unlock has to follow the loop.
    for (int n = 1; n <= keys::kRifleFlagCount; ++n) rt::Prefs::SetString(keys::RifleFlagKey(n), keys::kLocked);
    rt::Prefs::SetString(keys::RifleFlagKey(1), keys::kUnlocked);
  }
  // Runs after the flags are seeded, so on a first run only rifle 1 loses its lock. Locks are only
  // hidden here; a locked rifle's cover stays as the scene has it.
  for (int n = 1; n <= keys::kRifleFlagCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < LocksList.size() && LocksList[i] && rt::Prefs::GetString(keys::RifleFlagKey(n)) == keys::kUnlocked)
      LocksList[i]->SetActive(false);
  }

  // Only 1 and 0 switch the canvas; another stored value leaves it as the scene set it.
  const int face = rt::Prefs::GetInt(keys::kLevelCanvas);
  if (levelCanvas) {
    if (face == 1) levelCanvas->SetActive(true);
    if (face == 0) levelCanvas->SetActive(false);
  }

  tarvoad = rt::FindObjectOfType<TarvoAdsPlug>();
  rt::Device::SetKeepScreenOn(true);
}

void MainMenu::Update() {
  // Comparing with the copy means the label's text is rebuilt only when the stored balance has
  // moved.
  if (rt::Prefs::GetInt(keys::kEarnings) != cash) updateCash();
}

void MainMenu::updateCash() {
  cash = rt::Prefs::GetInt(keys::kEarnings);
  if (cashText) cashText->text = std::to_string(cash);
}

void MainMenu::DisableTabs() {
  for (rt::Object* tab : tabs)
    if (tab) tab->SetActive(false);
}

void MainMenu::SelectTabsBtn(int tab) {
  DisableTabs();
  if (tab >= 0 && static_cast<std::size_t>(tab) < tabs.size() && tabs[static_cast<std::size_t>(tab)])
    tabs[static_cast<std::size_t>(tab)]->SetActive(true);
}

void MainMenu::OnlineLinks(std::string links) { rt::Device::OpenURL(links); }

void MainMenu::Exit() { rt::Device::Quit(); }

void MainMenu::TarvoVideoRewardAd() {
  if (!tarvoad) {
    rt::Log::Warning("MainMenu: the video button found no TarvoAdsPlug in the scene");
    return;
  }
  tarvoad->PlayRewardedAd();
}

void MainMenu::Sound(int music) {
  // Stored before checkSound runs, because that reads the setting back from the preferences.
  rt::Prefs::SetInt(keys::kFx, music);
  checkSound();
}

void MainMenu::checkSound() {
  const int fx = rt::Prefs::GetInt(keys::kFx);
  if (fx == 1) rt::AudioListener::SetPause(false);
  if (fx == 0) rt::AudioListener::SetPause(true);
}

void MainMenu::Qulaity(int quality) { rt::Device::SetQualityLevel(quality); }

// ---- Gun shop ----

void MainMenu::PurchaseGun(std::string details) {
  // The argument is split at every ':'; the first piece is the price, the second the rifle.
  const std::string_view d = details;
  const std::size_t colon = d.find(':');
  // Marks where the rifle number ends: "2500:3:x" still gives rifle 3. With no second colon it
  // stays npos, and the rest of the text is the number.
  const std::size_t next = colon == std::string_view::npos ? colon : d.find(':', colon + 1);
  int price = 0, gun = 0;
  if (colon == std::string_view::npos || !ReadInt(d.substr(0, colon), &price) ||
      !ReadInt(d.substr(colon + 1, next == std::string_view::npos ? next : next - colon - 1), &gun)) {
    // A scene's bad button: nothing is bought, nothing is charged.
    rt::Log::Warning("MainMenu.PurchaseGun: \"" + details + "\" is not price:rifle");
    return;
  }
  const int balance = rt::Prefs::GetInt(PPKeys::CashKey);
  // Taken in 64 bits so that no price that parses can overflow the subtraction. A balance of 2500
  // at price 2500 leaves 0 and buys; 2499 leaves -1 and shows NotEnoughCash instead.
  const std::int64_t left = std::int64_t{balance} - price;
  if (left < 0) {
    if (NotEnoughCash) NotEnoughCash->SetActive(true);
  } else {
    rt::Prefs::SetInt(keys::kEarnings, progress::ClampToInt(left));
    rt::Prefs::SetString(keys::RifleFlagKey(gun), keys::kUnlocked);
    Unlocked(gun);
  }
  // Refreshes the label within this call instead of waiting for Update's next look.
  updateCash();
}

void MainMenu::Unlocked(int gunNum) {
  // Rifles count from 1 and the list from 0, so rifle 3's lock is LocksList[2]. The size check
  // covers a scene that lists fewer locks than there are flags.
  if (gunNum < 1 || gunNum > keys::kRifleFlagCount || gunNum > static_cast<int>(LocksList.size())) return;
  if (rt::Object* lock = LocksList[gunNum - 1]) lock->SetActive(false);
}

void MainMenu::UnlockWithAds(int gunNum) {
  // Must be set before ReceiveReward, which takes no argument and reads the rifle from here.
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
