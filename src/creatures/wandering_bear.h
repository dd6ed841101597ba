// The wandering bear: tours the tagged waypoints until the player has fired and is in its
// range, then charges (the two bear enemies, each its own charge); a body hit on its name
// kills it.
#pragma once
#include <string>
#include <utility>

#include "creatures/creature_death.h"
#include "creatures/tag_targets.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/sound_clip.h"
#include "platform/core/runtime.h"

namespace creatures {

class WanderingBear : public rt::Behaviour {
 public:
  rt::Transform* Myself = nullptr;    // the body: animated, collider off at death; distances from it
  float Speed = 3;                    // wandering speed
  rt::Transform* myplayer = nullptr;  // the player

  void Awake() override;

 protected:
  // `tourClip`: the clip it walks its tour with.
  explicit WanderingBear(std::string tourClip) : tourClip_(std::move(tourClip)) {}

  // The bears' fields up to `distance` as the class `C`'s table; `C` adds its own after them.
  template <class C>
  static void ReflectBear(rt::ClassBuilder<C>& c) {
    c.Required("Myself", &WanderingBear::Myself);
    c.Field("Speed", &WanderingBear::Speed, rt::ranges::kSpeed);
    c.State("targetPosition", &WanderingBear::targetPosition);
    c.State("player", &WanderingBear::player);
    c.State("path", &WanderingBear::path);
    c.State("way1", &WanderingBear::way1);
    c.State("way2", &WanderingBear::way2);
    c.State("way3", &WanderingBear::way3);
    c.State("objname", &WanderingBear::objname);
    c.State("animstatus", &WanderingBear::animstatus);
    c.State("death", &WanderingBear::death);
    c.Required("myplayer", &WanderingBear::myplayer);
    c.State("distance", &WanderingBear::distance);
  }

  // The frame up to the charge: nothing while the hunt stands or once dead; the death test
  // on its name (sounding `sound`, dying by `style`); the tour while the player has not fired
  // or stands `range` or farther from the body. True when the charge runs this frame, with
  // `distance` measured.
  bool Wander(rt::SoundClip* sound, const NameDeathStyle& style, float range);

  rt::Vector3 targetPosition{};  // where it walks or runs; levelled to its own height
  rt::Object* player = nullptr;  // the waypoint walked to (found by tag), not the player
  int path = 0;                  // tour step: 0, 1, 2
  int way1 = 0;                  // waypoint picks, 1 to 3; way3 is also the first target
  int way2 = 0;
  int way3 = 0;
  std::string objname;     // this object's name, its identity for the death test
  bool animstatus = true;  // the death branch may still run
  bool death = false;
  float distance = 0;                         // from the body to the player, in frames after the shot
  rt::ComponentCache<rt::ClipPlayer> clips_;  // the body's clip player

 private:
  Tour tour() { return {path, way1, way2, way3, player, targetPosition}; }
  std::string tourClip_;
};

}  // namespace creatures
