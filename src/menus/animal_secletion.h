// The quarry chooser: steps through the four quarries' pictures and stores the one hunted.
#pragma once
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

class AnimalSecletion : public rt::Behaviour {
 public:
  rt::Object* stag = nullptr;
  rt::Object* rabbit = nullptr;
  rt::Object* wolf = nullptr;
  rt::Object* boar = nullptr;
  int counter = 0;                    // the quarry code on show
  rt::SoundClip* btnClick = nullptr;  // played on this object's source, whatever "FX" holds

  void Start() override;
  // Shows the picture of `counter` alone; 4 and 5 show none; other codes change nothing.
  void CheckAnimals();
  void NextAnimal();
  void PresAnimal();
  // Stores the quarry on show as the chosen one.
  void HuntBtn();

  static void Reflect(rt::ClassBuilder<AnimalSecletion>& c);

 private:
  void Click();
};
