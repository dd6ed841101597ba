// The main menu's controller: the balance on show, the rifles' locks, which face the menu opens
// with, its panels, links, quitting, the video button, the sound and quality settings, and the
// gun shop (purchases, ad unlocks, the chosen rifle).
#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class TarvoAdsPlug;

class MainMenu : public rt::Behaviour {
 public:
  rt::Object* ExitMenu = nullptr;       // the quit panel; the scene's buttons open and close it
  std::vector<rt::Object*> tabs;        // the menu's panels, switched by SelectTabsBtn
  std::vector<rt::Object*> LocksList;   // the lock over rifle 1 … 7 (index 0 … 6)
  rt::Object* levelCanvas = nullptr;    // the level-selection canvas
  rt::Text* cashText = nullptr;         // shows the balance
  int cash = 0;                         // the balance last read from "Earnings"
  rt::Object* NotEnoughCash = nullptr;  // shown when a purchase fails
  int VideoAdGunNum = 1000;             // rifle waiting for an ad unlock; 1000 until asked
  TarvoAdsPlug* tarvoad = nullptr;      // the scene's video-ad driver, found at start

  void Start() override;
  // Whenever "Earnings" no longer holds the balance on show (the reward box, the wheel, a
  // watched video changed it), shows the new one.
  void Update() override;

  // Reads "Earnings" into cash and shows it.
  void updateCash();
  // Hides every panel of tabs.
  void DisableTabs();
  // Hides every panel, then shows panel `tab` (none for an index outside the list).
  void SelectTabsBtn(int tab);
  // Opens `links` as a URL.
  void OnlineLinks(std::string links);
  void Exit();
  // The video button: the rewarded video of the video network.
  void TarvoVideoRewardAd();

  // ---- Settings ----
  // Writes `music` into "FX", then applies it.
  void Sound(int music);
  // "FX" 1 clears the global audio pause, 0 sets it; other values leave it.
  void checkSound();
  // Applies graphics quality preset `quality` for this run (not stored).
  void Qulaity(int quality);

  // ---- Gun shop ----
  // Buys a rifle with cash. `details` is "price:rifle" in decimal ("2500:3").
  void PurchaseGun(std::string details);
  // Hides the lock of rifle `gunNum` (1 … 7; other numbers change nothing).
  void Unlocked(int gunNum);
  // Asks the ad façade for a rewarded ad and unlocks the rifle at once, ad or not.
  void UnlockWithAds(int gunNum);
  // Unlocks rifle VideoAdGunNum and logs "UnlockGun".
  void ReceiveReward();
  // The rifle taken into the hunt, flushed to disk at once.
  void PlayerGuns(int gunNumber);

  static void Reflect(rt::ClassBuilder<MainMenu>& c);
};
