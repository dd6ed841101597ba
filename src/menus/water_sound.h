// waterSound: switches a water ambience on or off at start, by the effects switch.
#pragma once
#include "platform/audio/audio_source.h"
#include "platform/core/runtime.h"

class waterSound : public rt::Behaviour {
 public:
  rt::AudioSource* source = nullptr;  // scene: the ambience

  static void Reflect(rt::ClassBuilder<waterSound>& c);

  void Start() override;
};
