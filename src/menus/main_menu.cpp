// The main menu's controller.
#include "menus/main_menu.h"

#include "ads/tarvo_ads_plug.h"
#include "platform/audio/audio_service.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

void MainMenu::Reflect(rt::ClassBuilder<MainMenu>& c) {
  c.Field("ExitMenu", &MainMenu::ExitMenu);
  c.Field("tabs", &MainMenu::tabs);
  c.Field("LocksList", &MainMenu::LocksList);
  c.Field("levelCanvas", &MainMenu::levelCanvas);
  c.Required("cashText", &MainMenu::cashText);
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
  // Gun shop handlers are reflected here too.
}
DINO_COMPONENT(MainMenu)

void MainMenu::Start() {
  // The first run starts with the default balance; afterwards the balance is what the hunts
  // paid and the shop spent (writing it every time would throw all of that away).
  if (!rt::Prefs::HasKey(keys::kEarnings)) rt::Prefs::SetInt(keys::kEarnings, keys::kDefaultBalance);
  updateCash();

  // First run: every rifle locked but the first. "Gun1" alone decides.
  if (!rt::Prefs::HasKey(keys::RifleFlagKey(1))) {
    for (int n = 1; n <= keys::kRifleFlagCount; ++n) rt::Prefs::SetString(keys::RifleFlagKey(n), keys::kLocked);
    rt::Prefs::SetString(keys::RifleFlagKey(1), keys::kUnlocked);
  }
  for (int n = 1; n <= keys::kRifleFlagCount; ++n) {
    const auto i = static_cast<std::size_t>(n - 1);
    if (i < LocksList.size() && LocksList[i] && rt::Prefs::GetString(keys::RifleFlagKey(n)) == keys::kUnlocked)
      LocksList[i]->SetActive(false);
  }

  const int face = rt::Prefs::GetInt(keys::kLevelCanvas);
  if (levelCanvas) {
    if (face == 1) levelCanvas->SetActive(true);
    if (face == 0) levelCanvas->SetActive(false);
  }

  tarvoad = rt::FindObjectOfType<TarvoAdsPlug>();
  rt::Device::SetKeepScreenOn(true);
}

void MainMenu::updateCash() {
  cash = rt::Prefs::GetInt(keys::kEarnings);
  cashText->text = std::to_string(cash);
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
  rt::Prefs::SetInt(keys::kFx, music);
  checkSound();
}

void MainMenu::checkSound() {
  const int fx = rt::Prefs::GetInt(keys::kFx);
  if (fx == 1) rt::AudioListener::SetPause(false);
  if (fx == 0) rt::AudioListener::SetPause(true);
}

void MainMenu::Qulaity(int quality) { rt::Device::SetQualityLevel(quality); }
