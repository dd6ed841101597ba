// Position, rotation and scale of an object, local to its parent and in the world.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace rt {

class Object;

class Transform {
 public:
  explicit Transform(Object& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& gameObject() const { return *owner_; }
  Transform* parent() const { return parent_; }

  // Local values, relative to the parent.
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++changeCount_;
  }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    ++changeCount_;
  }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++changeCount_;
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) {
    localRotation_ = Quaternion::Euler(deg);
    ++changeCount_;
  }

  // World values (a root object's are its local ones).
  Vector3 position() const { return parent_ ? ComposedPosition() : localPosition_; }
  Quaternion rotation() const { return parent_ ? ComposedRotation() : localRotation_; }
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p) {
    if (parent_) SetComposedPosition(p);
    else localPosition_ = p;
    ++changeCount_;
  }
  void SetRotation(Quaternion q) {
    if (parent_) SetComposedRotation(q);
    else localRotation_ = q;
    ++changeCount_;
  }
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }

  Vector3 forward() const { return rotation().ForwardAxis(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  // Moves by `delta` in world space.
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  // Turns by Euler degrees about the object's own axes.
  void Rotate(Vector3 deg) {
    localRotation_ = localRotation_ * Quaternion::Euler(deg);
    ++changeCount_;
  }
  // Turns so that forward points at `target` (world up).
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());
  void LookAt(const Transform& target) { LookAt(target.position()); }

  // Points from local space to world space and back.
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }

  // Children, in order (the object's children's transforms).
  int childCount() const;
  Transform* GetChild(int index) const;
  // The child object at a relative path such as "Head/Jaw", or nullptr.
  Transform* Find(std::string_view path) const;
  Transform& root();

  // Counts changes to any transform and any re-parenting, so caches of world poses (the
  // physics world's colliders) can skip their refresh when nothing has moved.
  static std::uint64_t changeCount() { return changeCount_; }
  static void NoteChange() { ++changeCount_; }

 private:
  friend class Object;
  friend class Engine;
  Vector3 ComposedPosition() const;
  Quaternion ComposedRotation() const;
  void SetComposedPosition(Vector3 p);
  void SetComposedRotation(Quaternion q);

  Object* owner_;
  Transform* parent_ = nullptr;  // the parent object's transform, kept by Object
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  inline static std::uint64_t changeCount_ = 0;
};

}  // namespace rt
