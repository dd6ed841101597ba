// Scene objects: a name, a tag, activation, a transform, a parent, children and components.
#pragma once
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/transform.h"

namespace rt {

class Component;
class Engine;
class World;
struct Scene;
struct ClassInfo;

// Aligned to a cache line, with what a frame reads of an object (its transform and the
// version of its components) in that first line.
class alignas(64) Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();
  // Objects live in the scene's block pool, side by side in creation order.
  static void* operator new(std::size_t size, std::align_val_t a);
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs creation (first time) and enable callbacks of the object's and its
  // children's components; deactivating runs disable callbacks and stops their routines.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents; keeps the world position and rotation when `worldPositionStays`.
  void SetParent(Object* parent, bool worldPositionStays = true);
  // Path from the root object: "Canvas/PausePanel/ResumeButton".
  std::string path() const;
  // Child by name (direct children only), or nullptr.
  Object* FindChild(std::string_view name) const;

  Scene* scene() const { return scene_; }
  World& world() const { return *world_; }  // the world it lives in
  Engine& engine() const;                   // the same, for runtime code (inline in engine.h)
  bool destroyed() const { return destroyPending_; }
  // A unique id for the process (never reused).
  unsigned long long id() const { return id_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  // First T on this object or its descendants, depth first (active ones unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Adds a component made from its class's reflection table (the scene loader uses this).
  Component* AddComponent(const ClassInfo& cls);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* GetComponent(std::string_view className) const;
  // Changes whenever a component is added to this object or destroyed; never the same for two
  // objects, so a remembered (object, version) pair cannot be mistaken for a later object.
  std::uint64_t componentsVersion() const { return componentsVersion_; }

  // Calls the handler `method` on every component of this object that has one; returns how
  // many received it. The argument is passed to handlers that take one.
  int SendMessage(std::string_view method);
  int SendMessage(std::string_view method, int arg);
  int SendMessage(std::string_view method, float arg);
  int SendMessage(std::string_view method, bool arg);
  int SendMessage(std::string_view method, const std::string& arg);

 private:
  friend class Engine;
  Object(Engine& engine, std::string name);
  Component* Attach(std::unique_ptr<Component> c, const ClassInfo& cls);
  void UpdateActiveInHierarchy(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  void NoteComponentsChanged() { componentsVersion_ = ++componentsVersions_; }

  Transform transform_;
  std::uint64_t componentsVersion_ = ++componentsVersions_;
  inline static std::uint64_t componentsVersions_ = 0;
  World* world_;
  Scene* scene_ = nullptr;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyPending_ = false;
  unsigned long long id_;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Remembers the component of class T on the object last asked about, and asks the object
// again only when its components have changed or another object is asked about: a
// controller that needs its body's clip player every frame keeps one of these.
template <class T>
class ComponentCache {
 public:
  T* Of(const Object* object) {
    if (!object) return nullptr;
    if (object != object_ || object->componentsVersion() != version_) {
      found_ = object->GetComponent<T>();
      object_ = object;
      version_ = object->componentsVersion();
    }
    return found_;
  }
  T* Of(const Transform* t) { return t ? Of(&t->gameObject()) : nullptr; }

 private:
  const Object* object_ = nullptr;
  std::uint64_t version_ = 0;
  T* found_ = nullptr;
};

}  // namespace rt
