// Transforms: world values composed through the parent chain.
#include "platform/core/transform.h"

#include "platform/core/object.h"

namespace rt {

// Derives world poses on demand by recursing up the parent chain; nothing is cached, so a read
// costs more the deeper the object sits. Setters run the same composition backwards and store only
// local values, which is why children follow a moved parent without being updated.
Vector3 Transform::ComposedPosition() const { return parent_->TransformPoint(localPosition_); }

Quaternion Transform::ComposedRotation() const { return parent_->rotation() * localRotation_; }

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  // Scales multiply per axis and ignore rotation: a parent at (2, 1, 1) and a child at (3, 1, 1)
  // give (6, 1, 1).
  return Vector3::Scale(p->lossyScale(), localScale_);
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 s = lossyScale();
  Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
  // Undoes TransformPoint in reverse order. An axis scaled to zero has no inverse, so it yields 0
  // instead of a division by zero.
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

void Transform::SetComposedPosition(Vector3 p) { localPosition_ = parent_->InverseTransformPoint(p); }

void Transform::SetComposedRotation(Quaternion q) {
  // Normalizing stops rounding errors from building up over repeated sets.
  localRotation_ = (Quaternion::Inverse(parent_->rotation()) * q).normalized();
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  // A target within about 1e-6 units gives no usable direction, so the rotation stays.
  if (d.sqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(d, worldUp));
}

int Transform::childCount() const { return static_cast<int>(owner_->children().size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = owner_->children();
  if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
  return &c[index]->transform();
}

Transform* Transform::Find(std::string_view path) const {
  const Object* o = owner_;
  // "Head/Jaw" looks up "Head", then "Jaw" beneath it. An empty path returns this transform.
  while (!path.empty() && o) {
    std::size_t slash = path.find('/');
    o = o->FindChild(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return o ? &const_cast<Object*>(o)->transform() : nullptr;
}

Transform& Transform::root() {
  Object* o = owner_;
  while (o->parent()) o = o->parent();
  return o->transform();
}

}  // namespace rt
