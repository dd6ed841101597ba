// Rigid bodies: velocity, spin and forces read from and handed to their Bullet body, or kept
// in the fields while the body is out of the world.
#include "platform/physics/rigidbody.h"

#include "platform/core/object.h"
#include "platform/physics/bullet_records.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace rt {

Vector3 Rigidbody::velocity() const {
  // A velocity set as a field waits for the next refresh; until then the field is the truth.
  if (!body_ || !(velocity_ == body_->velocityMirror)) return velocity_;
  return FromBt(body_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (!body_) {
    velocity_ = v;
    return;
  }
  if (!body_->dynamic) return;
  body_->body->setLinearVelocity(ToBt(v));
  body_->body->activate(true);
  velocity_ = body_->velocityMirror = v;
}

Vector3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (!body_) {
    angularVelocity_ = w;
    return;
  }
  if (!body_->dynamic) return;
  body_->body->setAngularVelocity(ToBt(freezeRotation ? Vector3{} : w));
  body_->body->activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  float m = mass > 0 ? mass : 1.0f;
  if (isKinematic) return;  // nothing pushes a kinematic body
  switch (mode) {
    case ForceMode::Impulse: SetVelocity(velocity() + force / m); return;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); return;
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      Vector3 f = mode == ForceMode::Force ? force : force * m;
      if (!body_) {
        pendingForce_ += f;
        return;
      }
      if (!body_->dynamic) return;
      body_->body->applyCentralForce(ToBt(f));
      body_->body->activate(true);
      return;
    }
  }
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (body_) return FromBt(body_->body->getCenterOfMassPosition());
  const Transform& t = transform();
  Collider* c = gameObject().GetComponent<Collider>();
  return c ? t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), c->center) : t.position();
}

void Rigidbody::OnEnable() {
  world_ = &PhysicsWorld::Of(gameObject().world());
  world_->Refresh(gameObject());
}

void Rigidbody::OnDisable() {
  if (world_) world_->Refresh(gameObject());
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Refresh(gameObject());
  world_ = nullptr;
}

}  // namespace rt
