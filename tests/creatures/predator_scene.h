// The creature scene of the wolf, bear and lion tests: the shared creature scene, seeded
// afresh, with moving objects and striking hit zones as a bullet would.
#pragma once
#include <functional>
#include <string>

#include "creature_scene.h"
#include "hunt/rules/hit_zones.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"

namespace predator_test {

class PredatorScene : public creature_test::CreatureScene {
 public:
  // `before` runs after the statics are reset and before the scene is built; the random
  // source starts from seed 0 unless it seeds it otherwise.
  explicit PredatorScene(const std::string& fixture, const std::function<void()>& before = {})
      : CreatureScene(fixture, [&before] {
          rt::Random::Seed(0);
          if (before) before();
        }) {}

  void Place(const std::string& path, rt::Vector3 p) { Obj(path).transform().SetPosition(p); }
  bool ColliderOn(const std::string& path) { return Get<rt::Collider>(path).enabled(); }

  // A bullet's strike on the zone on `path`, as the kit hands it to the zone's receiver.
  template <class Zone>
  void Strike(const std::string& path) {
    rt::RaycastHit hit;
    hit.object = &Obj(path);
    hit.collider = hit.object->GetComponent<rt::Collider>();
    hit.point = hit.object->transform().position();
    Get<Zone>(path).OnHit(hit, nullptr);
  }
};

// x and z of a point: the ground snapping changes only the height.
inline bool SameGroundSpot(rt::Vector3 a, rt::Vector3 b) { return a.x == b.x && a.z == b.z; }

}  // namespace predator_test
