// MainMenu: the main menu's controller. This file holds its gun-shop part (the balance shown,
// rifle purchases, ad unlocks, the chosen rifle); the menu's start, its tabs, links, quitting
// and its settings handlers join this class next, in this file pair.
#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class MainMenu : public rt::Behaviour {
 public:
  rt::Object* NotEnoughCash = nullptr;   // scene: shown when a purchase fails
  std::vector<rt::Object*> LocksList;    // scene: lock overlay of rifles 1 … 7 (index 0 … 6)
  int VideoAdGunNum = 1000;              // rifle waiting for an ad unlock; 1000 until asked
  rt::Text* cashText = nullptr;          // scene: shows the balance
  int cash = 0;                          // the balance last read from "Earnings"

  static void Reflect(rt::ClassBuilder<MainMenu>& c);

  // cash := "Earnings"; cashText shows it.
  void updateCash();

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
};
