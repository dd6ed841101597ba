// Scene objects: activation, parenting, paths, components by class name and messages.
#include "platform/core/object.h"

#include <algorithm>
#include <cstddef>

#include "platform/core/detail/block_pool.h"
#include "platform/core/engine.h"
#include "platform/core/reflection.h"

namespace rt {

// Keeps a tree of objects whose links, scene and active state change together. An object is listed
// either in its parent's children_ or, when it has no parent, in its scene's roots. SetActive and
// SetParent both work out whether the object is now active in the hierarchy, and call the engine's
// Activate or Deactivate only when that answer flips. While the engine is building, or once the
// object is marked for destruction, they update the flags alone. Lookups by class name and
// messages go through the reflection tables of the attached components.
Object::Object(Engine& engine, std::string name) : transform_(*this), world_(&engine), name_(std::move(name)), id_(0) {
  // A frame reads an object's transform and components version: both in its first line.
  static_assert(alignof(Object) == 64);
  static_assert(offsetof(Object, componentsVersion_) + sizeof(componentsVersion_) <= 64,
                "an object's transform and components version must stay in its first cache line");
}

void* Object::operator new(std::size_t size, std::align_val_t a) { return BlockPool::Scene().Take(size, a); }

void Object::operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
  BlockPool::Scene().Give(p, size, a);
}

// Defaulted here and not in the header, because destroying components_ needs Component to be a
// complete type.
Object::~Object() = default;

// Sets flags down the whole subtree without running callbacks. A child with activeSelf_ true under
// an inactive parent ends up inactive in the hierarchy, and so do its own children.
void Object::UpdateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (Object* c : children_) c->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Object::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if (engine().building_ || destroyPending_) {
    UpdateActiveInHierarchy(parentActive);
    return;
  }
  // Under an inactive parent neither branch runs: the new activeSelf_ is just remembered until the
  // parent's state changes.
  bool now = parentActive && active;
  if (now && !activeInHierarchy_) engine().Activate(*this);
  else if (!now && activeInHierarchy_) engine().Deactivate(*this);
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // The world pose is read before any link changes, since afterwards it would be worked out
  // through the new parent.
  Vector3 pos = transform_.position();
  Quaternion rot = transform_.rotation();
  if (parent_) std::erase(parent_->children_, this);
  else if (scene_) std::erase(scene_->roots, this);
  parent_ = parent;
  transform_.parent_ = parent ? &parent->transform_ : nullptr;
  Transform::NoteChange();  // the world pose of this subtree may have changed
  // An object that loses its parent becomes a root of the active scene, which may differ from the
  // scene it was in.
  Scene* newScene = parent ? parent->scene_ : engine().active_.get();
  if (parent) parent->children_.push_back(this);
  else newScene->roots.push_back(this);
  // Descendants move to the new scene too, so scene_ agrees across the subtree.
  std::vector<Object*> stack{this};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->scene_ = newScene;
    for (Object* c : o->children_) stack.push_back(c);
  }
  // Only position and rotation are restored; scale is left alone.
  if (worldPositionStays) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
  }
  // Activation comes last, so callbacks that run from it see the final parent, scene and pose.
  bool parentActive = parent ? parent->activeInHierarchy_ : true;
  bool now = parentActive && activeSelf_;
  if (engine().building_ || destroyPending_) UpdateActiveInHierarchy(parentActive);
  else if (now && !activeInHierarchy_) engine().Activate(*this);
  else if (!now && activeInHierarchy_) engine().Deactivate(*this);
}

std::string Object::path() const {
  std::string p = name_;
  for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

Object* Object::FindChild(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Component* Object::AddComponent(const ClassInfo& cls) {
  if (!cls.create) return nullptr;
  return Attach(cls.create(), cls);
}

Component* Object::Attach(std::unique_ptr<Component> c, const ClassInfo& cls) {
  return engine().Attach(*this, std::move(c), cls);
}

// An exact class match wins over a derived one, even when the derived component was added earlier;
// hence two passes.
Component* Object::GetComponent(std::string_view className) const {
  for (const auto& c : components_)
    if (!c->destroyed_ && (c->class_->name == className)) return c.get();
  // A base class name finds a derived component too.
  for (const auto& c : components_) {
    if (c->destroyed_) continue;
    for (const ClassInfo* k = c->class_; k; k = k->base ? k->base() : nullptr)
      if (k->name == className) return c.get();
  }
  return nullptr;
}

namespace {
int Send(Object& o, std::string_view method, const HandlerArg& arg) {
  int received = 0;
  // Copy: a handler may add or remove components.
  std::vector<Component*> comps;
  for (const auto& c : o.components()) comps.push_back(c.get());
  for (Component* c : comps) {
    // A component destroyed by an earlier handler is skipped and not counted, and one added during
    // the loop does not get this message.
    if (c->destroyed()) continue;
    if (const HandlerInfo* h = c->classInfo().FindHandler(method)) {
      CallHandler(*c, *h, arg);
      ++received;
    }
  }
  return received;
}
}  // namespace

// A handler that takes an argument still runs when none is sent: ArgValue gives it a default
// value, such as 0 for an int. The same happens when the types differ, so sending the int 3 to a
// float handler delivers 0.
int Object::SendMessage(std::string_view method) { return Send(*this, method, std::monostate{}); }
int Object::SendMessage(std::string_view method, int arg) { return Send(*this, method, arg); }
int Object::SendMessage(std::string_view method, float arg) { return Send(*this, method, arg); }
int Object::SendMessage(std::string_view method, bool arg) { return Send(*this, method, arg); }
int Object::SendMessage(std::string_view method, const std::string& arg) { return Send(*this, method, arg); }

}  // namespace rt
