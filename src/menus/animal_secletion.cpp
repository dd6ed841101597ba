// The quarry chooser.
#include "menus/animal_secletion.h"

#include "platform/audio/audio_source.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"

// Lets the player browse quarries by a code and save the choice. Start loads the saved code into
// counter, the step handlers change it and redraw through CheckAnimals, and HuntBtn alone writes
// it back, so browsing without that press leaves the saved choice as it was.
void AnimalSecletion::Reflect(rt::ClassBuilder<AnimalSecletion>& c) {
  c.Required("stag", &AnimalSecletion::stag);
  c.Required("rabbit", &AnimalSecletion::rabbit);
  c.Required("wolf", &AnimalSecletion::wolf);
  c.Required("boar", &AnimalSecletion::boar);
  c.State("counter", &AnimalSecletion::counter);
  c.Field("btnClick", &AnimalSecletion::btnClick);
  c.Handler("CheckAnimals", &AnimalSecletion::CheckAnimals);
  c.Handler("NextAnimal", &AnimalSecletion::NextAnimal);
  c.Handler("PresAnimal", &AnimalSecletion::PresAnimal);
  c.Handler("HuntBtn", &AnimalSecletion::HuntBtn);
}
DINO_COMPONENT(AnimalSecletion)

void AnimalSecletion::Start() {
  counter = rt::Prefs::GetInt(keys::kSelectedAnimal);
  CheckAnimals();
}

void AnimalSecletion::CheckAnimals() {
  if (counter < 0 || counter > 5) return;
  stag->SetActive(counter == keys::kStag);
  rabbit->SetActive(counter == keys::kRabbit);
  wolf->SetActive(counter == keys::kWolf);
  boar->SetActive(counter == keys::kBoar);
}

// Steps only from 2 or below, so 3 is the last code reached; at the end there is no click and no
// wrap-around.
void AnimalSecletion::NextAnimal() {
  if (counter <= 2) {
    Click();
    ++counter;
  }
  CheckAnimals();
}

// Stops at 0 in the same way, while a loaded 5 can still be stepped down to 4.
void AnimalSecletion::PresAnimal() {
  if (counter >= 1) {
    Click();
    --counter;
  }
  CheckAnimals();
}

void AnimalSecletion::HuntBtn() {
  rt::Prefs::SetInt(keys::kSelectedAnimal, counter);
  Click();
}

// Without an audio source on this object the click is silently skipped.
void AnimalSecletion::Click() {
  if (auto* source = GetComponent<rt::AudioSource>()) source->PlayOneShot(btnClick);
}
