// The physics world on Bullet: the service, its gravity and its fixed step. Its parts: body
// sync (body_sync.cpp), contacts (contacts.cpp), rays against shapes (ray_shapes.cpp) and the
// queries (queries.cpp); what they share is detail/world_impl.h.
#include "platform/physics/physics_world.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigidbody.h"

namespace rt {

DINO_SERVICE(PhysicsWorld)

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<physicsdetail::BulletWorld>()) {
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // Components still pointing here (an engine torn down around live objects) let go.
  for (auto& [id, e] : impl_->entries) {
    for (auto& p : e.proxies) p->collider->world_ = nullptr;
    if (e.body) e.body->rb->world_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* w = engine.GetService<PhysicsWorld>()) return *w;
  return *engine.AddService<PhysicsWorld>(engine);
}

// Every world is an engine's: the physics world may be added to it.
PhysicsWorld& PhysicsWorld::Of(World& world) { return Of(static_cast<Engine&>(world)); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->proxyCount; }

void PhysicsWorld::SetGravity(Vector3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& [id, e] : impl_->entries)
    if (e.body && e.body->gravity) {
      e.body->body->setGravity(ToBt(g));
      e.body->body->activate(true);
    }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  SyncTransforms();
  for (auto& [id, e] : impl_->entries)
    if (e.body) e.body->stepVelocity = e.body->dynamic ? FromBt(e.body->body->getLinearVelocity()) : Vector3{};
  impl_->world.stepSimulation(dt, 0, dt);

  // Dynamic bodies move their objects.
  for (auto& [id, e] : impl_->entries) {
    PhysicsBody* b = e.body.get();
    if (!b || !b->dynamic || !b->body->isActive()) continue;
    b->rb->velocity_ = b->velocityMirror = FromBt(b->body->getLinearVelocity());
    const btTransform& t = b->body->getWorldTransform();
    Quaternion rot = FromBt(t.getRotation());
    Vector3 pos = FromBt(t.getOrigin()) - rot * b->offset;
    Transform& tr = e.object->transform();
    tr.SetRotation(rot);
    tr.SetPosition(pos);
    b->writtenPos = tr.position();
    b->writtenRot = tr.rotation();
  }

  impl_->ReportContacts();
}

}  // namespace rt
