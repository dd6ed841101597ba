// The shooting kit's hit receiver: a component on a collider's object that a bullet hands
// the ray hit of every strike. Game hit zones derive from it.
#pragma once
#include <vector>

#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"
#include "platform/physics/collision.h"

class AS_Bullet;

class AS_BulletHiter : public rt::Behaviour {
 public:
  rt::Vector3 PositionFocusOffset{};   // where the action camera looks, relative to the hit
  rt::Object* ParticleHit = nullptr;   // an effect copied at the hit point, when set
  rt::Object* RootObject = nullptr;    // the creature this receiver belongs to
  std::vector<rt::SoundClip*> Sounds;  // impact sounds; one plays at each hit

  // Plays one of `Sounds` at `point` on a short-lived sound object.
  void AddAudio(rt::Vector3 point);
  // Called by the bullet for a strike on this receiver's collider. The base does nothing.
  virtual void OnHit(const rt::RaycastHit& hit, AS_Bullet* bullet);

  static void Reflect(rt::ClassBuilder<AS_BulletHiter>& c);
};
