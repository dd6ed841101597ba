// bgmusic: "Music" 1 keeps the music going, 2 stops it, anything else leaves the source alone.
#include "menus/bgmusic.h"

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

void bgmusic::Reflect(rt::ClassBuilder<bgmusic>& c) {
  c.Field("bgmusicaud", &bgmusic::bgmusicaud);
  c.Field("clipLength", &bgmusic::clipLength);
}
DINO_COMPONENT(bgmusic)

void bgmusic::Update() {
  rt::AudioSource* source = gameObject().GetComponent<rt::AudioSource>();
  if (!source) return;
  const int music = rt::Prefs::GetInt(keys::kMusic);
  if (music == 1 && !source->isPlaying()) {
    if (bgmusicaud) source->PlayOneShot(bgmusicaud);
    source->Play();
  } else if (music == 2) {
    source->Stop();
  }
}
