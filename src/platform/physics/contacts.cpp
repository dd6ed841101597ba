// Contacts: after each step, the touching pairs against those of the step before, told to
// the colliders' listeners as enter and exit callbacks (triggers and collisions).
#include "platform/physics/physics_world.h"

#include <map>
#include <utility>
#include <vector>

#include "platform/core/object.h"
#include "platform/physics/detail/world_impl.h"
#include "platform/physics/rigidbody.h"

namespace rt {

using namespace physicsdetail;

namespace {

// Contact points closer than this count as touching.
constexpr float kTouchDistance = 0.01f;

// The velocity a body came into the step with (contacts report the approach, not the rebound).
Vector3 BodyVelocity(const PhysicsProxy* p) { return p->body ? p->body->stepVelocity : Vector3{}; }

}  // namespace

void BulletWorld::ReportContacts() {
  std::map<ContactKey, Contact> now;
  int n = dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    PhysicsProxy* pa = ProxyOf(m->getBody0());
    PhysicsProxy* pb = ProxyOf(m->getBody1());
    if (!pa || !pb || m->getNumContacts() == 0) continue;
    int best = -1;
    for (int k = 0; k < m->getNumContacts(); ++k)
      if (m->getContactPoint(k).getDistance() <= kTouchDistance &&
          (best < 0 || m->getContactPoint(k).getDistance() < m->getContactPoint(best).getDistance()))
        best = k;
    if (best < 0) continue;
    const btManifoldPoint& pt = m->getContactPoint(best);
    Vector3 normalOnB = FromBt(pt.m_normalWorldOnB);  // from body1 towards body0
    Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    bool swap = pb->order < pa->order;
    PhysicsProxy* a = swap ? pb : pa;
    PhysicsProxy* b = swap ? pa : pb;
    Contact c{a->collider,
              b->collider,
              a->collider->isTrigger || b->collider->isTrigger,
              point,
              swap ? -normalOnB : normalOnB,
              BodyVelocity(a),
              BodyVelocity(b)};
    now.emplace(ContactKey{a->order, b->order}, c);
  }
  std::vector<std::pair<bool, Contact>> events;  // (entered, contact)
  for (auto& [key, c] : now)
    if (!contacts.count(key)) events.push_back({true, c});
  for (auto& [key, c] : contacts)
    if (!now.count(key)) events.push_back({false, c});
  contacts = std::move(now);

  // Listeners may switch colliders off or on as they hear: everything they need was copied.
  auto tell = [](Collider& self, Collider& other, const Contact& c, bool entered, Vector3 normal, Vector3 vSelf,
                 Vector3 vOther) {
    std::vector<Component*> comps;
    for (const auto& comp : self.gameObject().components()) comps.push_back(comp.get());
    for (Component* comp : comps) {
      auto* l = dynamic_cast<CollisionListener*>(comp);
      if (!l || !comp->isActiveAndEnabled()) continue;
      if (c.trigger) {
        if (entered) l->OnTriggerEnter(other);
        else l->OnTriggerExit(other);
      } else {
        Collision col{&other.gameObject(), &other, other.attachedRigidbody(), c.point, normal, vOther - vSelf};
        if (entered) l->OnCollisionEnter(col);
        else l->OnCollisionExit(col);
      }
    }
  };
  for (auto& [entered, c] : events) {
    tell(*c.a, *c.b, c, entered, c.normal, c.velocityA, c.velocityB);
    tell(*c.b, *c.a, c, entered, -c.normal, c.velocityB, c.velocityA);
  }
}

}  // namespace rt
