// Feeds the walking rig from an on-screen stick and a touch field.
#include "hunt/controls/mobile_input.h"

#include "hunt/controls/character_control.h"
#include "hunt/controls/fixed_touch_field.h"
#include "hunt/controls/joy_stick.h"

void MobileInput::Reflect(rt::ClassBuilder<MobileInput>& c) {
  c.Field("joyStick", &MobileInput::joyStick);
  c.Field("TouchField", &MobileInput::TouchField);
}
DINO_COMPONENT(MobileInput)

void MobileInput::Update() {
  auto* rig = GetComponent<CharacterControl>();
  if (!rig) return;
  if (joyStick) rig->RunAxis = {joyStick->InputDirection.x, joyStick->InputDirection.y};
  if (TouchField) rig->LookAxis = TouchField->TouchDist;
}
