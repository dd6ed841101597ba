// GunMenu: a paged rifle viewer with next and back buttons; the page shown is the rifle chosen.
#pragma once
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

class GunMenu : public rt::Behaviour {
 public:
  static constexpr int kLastPage = 7;

  std::vector<rt::Object*> guns;         // scene: one rifle picture per page
  std::vector<rt::Object*> gunsDeails;   // scene: one details panel per page
  std::vector<rt::Object*> purchaseBtn;  // scene: one buy button per page
  rt::SoundClip* btnSound = nullptr;     // scene: page-turn click
  int tab = 0;                           // current page, 0 … 7

  static void Reflect(rt::ClassBuilder<GunMenu>& c);

  void Start() override;  // no rifle chosen yet: rifle 1
  // Hides every picture, details panel and buy button.
  void DisableTabs();
  void NextGun();
  void BaxkGun();

 private:
  void ShowPage();
};
