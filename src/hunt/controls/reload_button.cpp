// The reload button's handler.
#include "hunt/controls/reload_button.h"

#include "hunt/rules/gui_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"

void ReloadButton::Reflect(rt::ClassBuilder<ReloadButton>& c) {
  c.Required("rig", &ReloadButton::rig);
  c.Handler("Reload", &ReloadButton::Reload);
}
DINO_COMPONENT(ReloadButton)

void ReloadButton::Reload() {
  // As the fire button: nothing while the briefing, the pause or a result holds the hunt.
  if (GUI_Controller::gameover || !rig || !rig->CurrentGun) return;
  rig->CurrentGun->Reload();
}
