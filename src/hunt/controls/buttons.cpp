// An on-screen rig button by name.
#include "hunt/controls/buttons.h"

#include "platform/kit/gun_handdle.h"

// Turns a press into a message to the object that holds the rifle handler, chosen by the button's
// configured name. The match is exact and case-sensitive, and any other name does nothing.
void Buttons::Reflect(rt::ClassBuilder<Buttons>& c) {
  c.Field("btn_Textures", &Buttons::btn_Textures);
  c.Field("btn_GUITexture", &Buttons::btn_GUITexture);
  c.Field("btn_Name", &Buttons::btn_Name);
  c.State("action", &Buttons::action);
  c.Handler("toDo", &Buttons::toDo);
}
DINO_COMPONENT(Buttons)

void Buttons::Start() { action = GetComponent<GunHanddle>(); }

void Buttons::toDo() {
  if (!action) return;
  if (btn_Name == "Fire") action->gameObject().SendMessage("Shoot");
  else if (btn_Name == "Zoom") action->gameObject().SendMessage("Zoom");
}
