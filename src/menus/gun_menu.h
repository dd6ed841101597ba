// GunMenu: a paged rifle viewer with next and back buttons. Turning to an owned rifle's page
// chooses it for the hunt; a locked rifle's page leaves the last owned one chosen and says so.
#pragma once
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class GunMenu : public rt::Behaviour {
 public:
  static constexpr int kLastPage = 7;

  std::vector<rt::Object*> guns;         // scene: one rifle picture per page
  std::vector<rt::Object*> gunsDeails;   // scene: one details panel per page
  std::vector<rt::Object*> purchaseBtn;  // scene: one buy button per page
  rt::SoundClip* btnSound = nullptr;     // scene: page-turn click
  int tab = 0;                           // current page, 0 … 7
  rt::Text* hunting = nullptr;           // scene: says which rifle goes hunting

  static void Reflect(rt::ClassBuilder<GunMenu>& c);

  void Start() override;     // no rifle chosen yet: rifle 1
  void OnEnable() override;  // opens on the chosen rifle's page
  void Update() override;    // the hunting note follows purchases and the hunting button
  // Hides every picture, details panel and buy button.
  void DisableTabs();
  void NextGun();
  void BaxkGun();

 private:
  // Shows page `tab`; with `turned`, a page turned to by the player: its rifle is chosen when
  // owned, and the turn clicks.
  void ShowPage(bool turned);
  void SayWhichRifleHunts();
};
