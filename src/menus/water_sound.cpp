// waterSound: the ambience plays only with effects on ("FX" 1), read once at start.
#include "menus/water_sound.h"

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

void waterSound::Reflect(rt::ClassBuilder<waterSound>& c) { c.Field("source", &waterSound::source); }
DINO_COMPONENT(waterSound)

void waterSound::Start() {
  if (source) source->SetEnabled(rt::Prefs::GetInt(keys::kFx) == 1);
}
