// What game code sees of the running game: the clocks, scene loads, finds, new objects and
// destroys, assets and folders, and the services it uses through their own interfaces. The
// engine behind it (engine.h: the frame loop, clock restores, unloads, adding services) is for
// hosts and tools alone.
#pragma once
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/object.h"

namespace rt {

class Component;
class Service;

class World {
 public:
  static constexpr float kFixedStep = 0.02f;  // physics step, seconds of scaled time

  // The world game code runs in (the engine made last, unless another is made current).
  static World& Current() {
    assert(current_ && "no engine");
    return *current_;
  }
  static World* CurrentOrNull() { return current_; }

  // ---- Clocks ----
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }  // scaled; the step inside FixedUpdate
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }                  // game clock: scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }  // real seconds since start
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t frameCount() const { return frameCount_; }

  // ---- Scenes ----
  // Asks for a load at the end of the current frame (or the next frame when called outside one).
  virtual void LoadScene(const std::string& name) = 0;
  virtual bool HasScene(std::string_view name) const = 0;
  virtual const std::string& activeSceneName() const = 0;

  // ---- Objects ----
  // A new empty object, child of `parent` or a root of the active scene.
  virtual Object* CreateObject(std::string name, Object* parent = nullptr) = 0;
  // A deep copy of `original` (components, fields, children; references inside the copied
  // hierarchy point into the copy), at a world position and rotation or where it stands.
  virtual Object* Instantiate(const Object& original, Vector3 position, Quaternion rotation,
                              Object* parent = nullptr) = 0;
  virtual Object* Instantiate(const Object& original) = 0;
  // Destroys at the end of this frame (or once `delay` scaled seconds have passed).
  virtual void Destroy(Object* object, float delay = 0) = 0;
  virtual void Destroy(Component* component) = 0;
  // Keeps a root object (and its children) alive across scene loads.
  virtual void DontDestroyOnLoad(Object* object) = 0;

  // Finds search the loaded scenes depth first in file order, active objects only unless
  // said otherwise.
  virtual Object* Find(std::string_view name) const = 0;
  virtual Object* FindWithTag(std::string_view tag) const = 0;
  virtual std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const = 0;
  // "Canvas/PausePanel/ResumeButton" from a root; inactive objects too.
  virtual Object* FindPath(std::string_view path) const = 0;
  // Every object of the loaded scenes, depth first (persistent scene last).
  virtual std::vector<Object*> AllObjects(bool includeInactive = true) const = 0;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // ---- Assets and folders ----
  virtual Asset* AddAsset(std::unique_ptr<Asset> asset) = 0;  // replaces one of the same type and name
  virtual Asset* FindAsset(std::string_view type, std::string_view name) const = 0;
  template <class T>
  T* FindAsset(std::string_view name) const {
    return dynamic_cast<T*>(FindAsset(T::kAssetType, name));
  }
  const std::string& assetsDir() const { return assetsDir_; }  // scenes, models, sounds, configuration
  const std::string& dataDir() const { return dataDir_; }      // the player's data ("" when none)

  // ---- Services ----
  // The service of class T (physics, input, widgets, ads ...), or nullptr where none runs.
  template <class T>
  T* GetService() const {
    return static_cast<T*>(FindService(typeid(T)));
  }
  virtual Service* FindService(const std::type_info& type) const = 0;

 protected:
  World() = default;
  ~World() = default;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  inline static World* current_ = nullptr;
  // The clocks, which the frame loop advances.
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
  double time_ = 0, unscaledTime_ = 0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
  std::string assetsDir_;
  std::string dataDir_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (Object* o : AllObjects(includeInactive))
    if (includeInactive || o->activeInHierarchy())
      if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Object* o : AllObjects(includeInactive))
    if (includeInactive || o->activeInHierarchy())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

// The game's short forms over the current world.
struct Time {
  static float deltaTime() { return World::Current().deltaTime(); }
  static float unscaledDeltaTime() { return World::Current().unscaledDeltaTime(); }
  static double time() { return World::Current().time(); }
  static double unscaledTime() { return World::Current().unscaledTime(); }
  static float timeScale() { return World::Current().timeScale(); }
  static void SetTimeScale(float scale) { World::Current().SetTimeScale(scale); }
  static std::uint64_t frameCount() { return World::Current().frameCount(); }
  static constexpr float fixedDeltaTime = World::kFixedStep;
};

struct SceneManager {
  // Loads at the end of the current frame.
  static void LoadScene(const std::string& name) { World::Current().LoadScene(name); }
  static const std::string& ActiveSceneName() { return World::Current().activeSceneName(); }
};

inline Object* Find(std::string_view name) { return World::Current().Find(name); }
inline Object* FindWithTag(std::string_view tag) { return World::Current().FindWithTag(tag); }
inline std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) {
  return World::Current().FindGameObjectsWithTag(tag);
}
template <class T>
T* FindObjectOfType() {
  return World::Current().FindObjectOfType<T>();
}
template <class T>
std::vector<T*> FindObjectsOfType() {
  return World::Current().FindObjectsOfType<T>();
}

inline Object* Instantiate(const Object& original, Vector3 position, Quaternion rotation) {
  return World::Current().Instantiate(original, position, rotation);
}
inline void Destroy(Object* object, float delay = 0) { World::Current().Destroy(object, delay); }
inline void Destroy(Component* component) { World::Current().Destroy(component); }
inline void DontDestroyOnLoad(Object* object) { World::Current().DontDestroyOnLoad(object); }
inline Object* CreateObject(std::string name) { return World::Current().CreateObject(std::move(name)); }

}  // namespace rt
