// The set-up of "Level5": stags and rabbits; sets the time scale to 1 first. Runs before its first frame.
#pragma once
#include "platform/core/runtime.h"

// Holds the creatures and start points from which Start picks one mission's set; the references
// are filled in by the names that Reflect registers.
class StagInstantiate : public rt::Behaviour {
 public:
  rt::Object* Stag1 = nullptr;
  rt::Object* Stag2 = nullptr;
  rt::Object* Stag3 = nullptr;
  rt::Object* Stag4 = nullptr;
  rt::Object* Stag5 = nullptr;
  rt::Object* Stag6 = nullptr;
  rt::Object* Stag7 = nullptr;
  rt::Object* Stag8 = nullptr;
  rt::Object* Stag9 = nullptr;
  rt::Object* Stag10 = nullptr;
  rt::Object* Rabbit0 = nullptr;
  rt::Object* Rabbit1 = nullptr;
  rt::Object* Rabbit2 = nullptr;
  rt::Object* Rabbit3 = nullptr;
  rt::Object* Rabbit4 = nullptr;
  rt::Object* Rabbit5 = nullptr;
  rt::Object* Rabbit6 = nullptr;
  rt::Object* Rabbit7 = nullptr;
  rt::Object* Rabbit8 = nullptr;
  rt::Object* Rabbit9 = nullptr;
  rt::Object* Rabbit10 = nullptr;
  // Stag values 2 and 3 start at campoint1 and 6 at campoint2. Rabbit values 0 and 3 use
  // Rabbitcampoint, while 1, 5 and 6 use Rabbitcampoint2.
  rt::Transform* campoint1 = nullptr;
  rt::Transform* campoint2 = nullptr;
  rt::Transform* Rabbitcampoint = nullptr;
  rt::Transform* Rabbitcampoint2 = nullptr;
  // Moved and turned only when a row matches.
  rt::Transform* player = nullptr;

  void Start() override;
  static void Reflect(rt::ClassBuilder<StagInstantiate>& c);
};
