// Colliders: their reflection tables, their shapes, and joining and leaving the physics world.
#include "platform/physics/collider.h"

#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace rt {

// Exposes collider and rigid body fields for reflection, and keeps the physics world in step with
// each collider's life. Enabling looks up the world and stores it in `world_`; enabling,
// disabling, destroying and shape changes then all go through the same `Refresh` of the whole
// object. The `Shape` overrides turn the fields into a plain `ColliderShape` description.
void Collider::Reflect(ClassBuilder<Collider>& c) {
  c.Field("isTrigger", &Collider::isTrigger);
  c.Field("center", &Collider::center, ranges::kPosition);
}

// Looks on the collider's own object only, not its parents; a switched-off body counts as none.
Rigidbody* Collider::attachedRigidbody() const {
  Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
  return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

void Collider::OnEnable() {
  world_ = &PhysicsWorld::Of(gameObject().world());
  world_->Refresh(gameObject());
}

void Collider::OnDisable() {
  if (world_) world_->Refresh(gameObject());
}

// The refresh needs `world_`, so the pointer is cleared last; later calls to `ShapeChanged` then
// do nothing.
void Collider::OnDestroy() {
  if (world_) world_->Refresh(gameObject());
  world_ = nullptr;
}

// Before the first enable there is no world to tell, and `OnEnable` refreshes anyway.
void Collider::ShapeChanged() {
  if (world_) world_->Refresh(gameObject());
}

void BoxCollider::Reflect(ClassBuilder<BoxCollider>& c) {
  c.Base<Collider>();
  c.Field("size", &BoxCollider::size, ranges::kDistance);
}

// Fields are copied as they stand, without the object's scale.
ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center;
  s.size = size;
  return s;
}

void SphereCollider::Reflect(ClassBuilder<SphereCollider>& c) {
  c.Base<Collider>();
  c.Field("radius", &SphereCollider::radius, ranges::kDistance);
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center;
  s.radius = radius;
  return s;
}

void CapsuleCollider::Reflect(ClassBuilder<CapsuleCollider>& c) {
  c.Base<Collider>();
  c.Field("radius", &CapsuleCollider::radius, ranges::kDistance);
  c.Field("height", &CapsuleCollider::height, ranges::kDistance);
  c.Field("direction", &CapsuleCollider::direction);
}

ColliderShape CapsuleCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.center = center;
  s.radius = radius;
  s.height = height;
  s.direction = direction;
  return s;
}

Transform* RaycastHit::transform() const { return object ? &object->transform() : nullptr; }
// Looked up at call time, so a body disabled since the ray was cast gives nullptr.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

void Rigidbody::Reflect(ClassBuilder<Rigidbody>& c) {
  c.Field("mass", &Rigidbody::mass);
  c.Field("drag", &Rigidbody::drag);
  c.Field("angularDrag", &Rigidbody::angularDrag);
  c.Field("useGravity", &Rigidbody::useGravity);
  c.Field("isKinematic", &Rigidbody::isKinematic);
  c.Field("freezeRotation", &Rigidbody::freezeRotation);
  // Writing this field bypasses `SetVelocity`: it then differs from the body's `velocityMirror`,
  // which makes `velocity()` return the field.
  c.Field("velocity", &Rigidbody::velocity_, Range(-1e4, 1e4));
}

DINO_COMPONENT(Collider)
DINO_COMPONENT(BoxCollider)
DINO_COMPONENT(SphereCollider)
DINO_COMPONENT(CapsuleCollider)
DINO_COMPONENT(Rigidbody)

}  // namespace rt
