// bgmusic: looks after the background music on its object's audio source, by "Music".
#pragma once
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

class bgmusic : public rt::Behaviour {
 public:
  rt::SoundClip* bgmusicaud = nullptr;  // scene: the music
  float clipLength = 0;                 // scene; nothing reads it

  static void Reflect(rt::ClassBuilder<bgmusic>& c);

  void Update() override;
};
