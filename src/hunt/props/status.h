// A health component that swaps its object for a physics-driven dead body when the health
// runs out, and hands the dead body to the action camera.
#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"

class AS_ActionCamera;

class Status : public rt::Behaviour {
 public:
  std::vector<rt::Object*> deadbody;      // the dead-body templates
  std::string deadbodyRootName = "Root";  // the part that takes the push and the camera's eye
  int hp = 100;
  rt::Vector3 velositydamage{};          // the push of the last damage
  AS_ActionCamera* actioncam = nullptr;  // found at death

  // Takes `damage`; at 0 or below dies into a dead body drawn at random.
  void ApplyDamage(int damage, rt::Vector3 velosity);
  // The same, dying into dead body `deadIndex`.
  void ApplyDamage(int damage, rt::Vector3 velosity, int deadIndex);
  // Swaps the object for a copy of dead body `index`; an index outside the list does nothing.
  void Dead(int index);
  // Poses `dst` and its namesake children like `src` and its children.
  void CopyTransformsRecurse(rt::Transform* src, rt::Object* dst);

  static void Reflect(rt::ClassBuilder<Status>& c);
};
