// The player's health.
#include "hunt/rules/player_health.h"

#include <charconv>

#include "hunt/rules/gui_controller.h"
#include "platform/core/number_text.h"

// Keeps one health value shared by the whole process, resets it at level start, shows it each
// frame and marks the hunt lost while it is 0 or below.
float PlayerHealth::playerhealth = 100;
DINO_STATIC_IN(PlayerHealth, playerhealth, -1e6, 100)  // damage takes it a little below 0

void PlayerHealth::Reflect(rt::ClassBuilder<PlayerHealth>& c) { c.Required("pHealth", &PlayerHealth::pHealth); }
DINO_COMPONENT(PlayerHealth)

void PlayerHealth::Start() { playerhealth = 100; }

void PlayerHealth::Update() {
  // General decimal text: 100, 87.5.
  char buf[32];
  auto r = rt::ToChars(buf, buf + sizeof buf, playerhealth);
  pHealth->text.assign(buf, r.ptr);
  if (playerhealth <= 0) {
    // Written again each frame at 0 or below, so a success declared by VuvureCounter's wait is
    // turned back into a failure at the next Update.
    GUI_Controller::missionsuccess = false;
    GUI_Controller::missionfailed = true;
  }
}
