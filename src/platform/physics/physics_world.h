// The physics world: a runtime service that keeps every switched-on collider and rigid body,
// steps the bodies each physics step (0.02 s), reports contacts, and answers ray casts.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/physics/collision.h"

namespace rt {

class Engine;

class Collider;
class Rigidbody;
class CharacterMover;
struct PhysicsEntry;
namespace physicsdetail {
struct BulletWorld;  // what the world keeps in Bullet (detail/world_impl.h)
}  // namespace physicsdetail

// Whether a query strikes trigger colliders (they are struck by default, as zones are).
enum class TriggerHits { Include, Ignore };

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  // The world of `engine`; one is installed if the engine has none yet.
  static PhysicsWorld& Of(Engine& engine);
  static PhysicsWorld& Of(World& world);  // the same, from a component

  // The closest collider along the ray within `maxDistance`; false when none. `direction`
  // need not be unit length (a zero direction strikes nothing).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
               TriggerHits triggers = TriggerHits::Include);
  // Every collider the segment `from`..`to` passes through, nearest first (one hit per
  // collider: where the segment first meets it).
  std::vector<RaycastHit> RaycastAll(Vector3 from, Vector3 to, TriggerHits triggers = TriggerHits::Include);
  std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                     TriggerHits triggers = TriggerHits::Include);

  // The first solid collider a capsule (end to end `height`, along y) meets when swept from
  // `from` to `to` (centres); colliders of `ignore` and its children are passed through.
  struct SweepHit {
    float fraction = 1;  // of the way from `from` to `to`
    Vector3 point{}, normal{};
    Collider* collider = nullptr;
  };
  bool SweepCapsule(float radius, float height, Vector3 from, Vector3 to, const Object& ignore, SweepHit* out);

  Vector3 gravity() const { return gravity_; }
  void SetGravity(Vector3 g);

  // Brings every collider up to date with its object and its fields now. Steps do this
  // first; ray casts refresh poses whenever any transform has changed, and the fields of
  // colliders switched on since the last refresh. A size changed by code on an older
  // collider takes effect at the next step (or here).
  void SyncTransforms();

  // Colliders in the world (switched-on ones).
  std::size_t colliderCount() const;

  // Service hooks.
  void OnPhysicsStep(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterMover;
  // Rebuilds the world's records for `object` from its switched-on colliders and body.
  void Refresh(Object& object);
  // Brings one object's records up to date; false when they must be rebuilt.
  // Poses always; shape and body fields too when `checkFields` (each step, new objects).
  bool SyncEntry(PhysicsEntry& entry, bool checkFields);
  void SyncAll(bool checkFields);
  // What a query does first.
  void QuerySync();
  void OptimizeIfGrown();

  Engine& engine_;
  Vector3 gravity_{0, -9.81f, 0};
  std::unique_ptr<physicsdetail::BulletWorld> impl_;
};

// Ray casts into the current engine's physics world, for game code.
struct Physics {
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit* hit,
                      TriggerHits triggers = TriggerHits::Include);
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance = 1e6f) {
    return Raycast(origin, direction, maxDistance, hit);
  }
  static std::vector<RaycastHit> RaycastAll(Vector3 from, Vector3 to, TriggerHits triggers = TriggerHits::Include);
  static Vector3 gravity();
};

}  // namespace rt
