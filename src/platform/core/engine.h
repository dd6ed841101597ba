// The runtime's heart, for hosts and tools (the game host, the scenario runner, tests): owns
// the objects and scenes, runs the frame loop of the frame contract (docs/runtime.md), keeps
// the clocks and schedules timed routines. Game code sees the World it implements (world.h).
#pragma once
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/detail/engine_state.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/service.h"
#include "platform/core/world.h"

namespace rt {

class Engine final : public World, private EngineState {
 public:
  static constexpr float kMaxFrameTime = 0.1f;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current world's engine (the last one made, unless another is made current).
  static Engine& Current() { return static_cast<Engine&>(World::Current()); }
  static Engine* CurrentOrNull() { return static_cast<Engine*>(current_); }
  void MakeCurrent();

  // ---- The frame loop ----
  // Runs one frame of `dt` real seconds (steps 2 to 8 of the frame contract).
  void Frame(float dt);
  // Screen drawing passes per frame (a layout and a repaint pass, as a desktop GUI does).
  void SetGuiPasses(int passes) { guiPasses_ = passes; }

  // ---- Time (the clocks themselves are the world's) ----
  // The step this frame was run with, as given to Frame (before the clamp).
  float frameStep() const { return frameStep_; }
  // The clocks, so that a recorded hunt can be played again from the same moment.
  using Clock = EngineClock;
  Clock clock() const { return {time_, unscaledTime_, physicsAccumulator_, frameCount_, timeScale_}; }
  // Between frames only.
  void RestoreClock(const Clock& clock);

  // ---- Scenes ----
  using SceneFactory = EngineState::SceneFactory;
  void RegisterScene(const std::string& name, SceneFactory factory);
  bool HasScene(std::string_view name) const override;
  std::vector<std::string> SceneNames() const;
  // Asks for a load at the end of the current frame (or the next frame when called outside one).
  void LoadScene(const std::string& name) override;
  // Loads at once (start-up, tests, the scenario runner). False, with the reason in the log
  // and lastLoadError(), when the scene is unknown or its source refuses; the old scene stays.
  bool LoadSceneNow(const std::string& name);
  bool LoadSceneNow(const std::string& name, SceneSource& source);
  const std::string& lastLoadError() const { return lastLoadError_; }
  bool loadPending() const { return !pendingLoad_.empty(); }
  Scene& activeScene() { return *active_; }
  const std::string& activeSceneName() const override { return active_->name; }
  Scene& persistentScene() { return *persistent_; }
  // Unloads every scene, the surviving objects too (quitting, or a fresh process state).
  void UnloadAll();

  // ---- Objects ----
  // A new empty object, child of `parent` or a root of the active scene.
  Object* CreateObject(std::string name, Object* parent = nullptr) override;
  // A deep copy of `original` (components, fields, children; references inside the copied
  // hierarchy point into the copy) at a world position and rotation.
  Object* Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent = nullptr) override;
  Object* Instantiate(const Object& original) override;
  // Destroys at the end of this frame (or once `delay` scaled seconds have passed).
  void Destroy(Object* object, float delay = 0) override;
  void Destroy(Component* component) override;
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(Object* object) override;

  // Finds search the loaded scenes depth first in file order, active objects only unless
  // said otherwise.
  Object* Find(std::string_view name) const override;
  Object* FindWithTag(std::string_view tag) const override;
  std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const override;
  // "Canvas/PausePanel/ResumeButton" from a root; inactive objects too.
  Object* FindPath(std::string_view path) const override;
  // Every object of the loaded scenes, depth first (persistent scene last).
  std::vector<Object*> AllObjects(bool includeInactive = true) const override;
  Object* FindById(unsigned long long id) const;

  // ---- Assets ----
  Asset* AddAsset(std::unique_ptr<Asset> asset) override;  // replaces one of the same type and name
  Asset* FindAsset(std::string_view type, std::string_view name) const override;
  template <class T>
  T* FindAsset(std::string_view name) const {
    return dynamic_cast<T*>(FindAsset(T::kAssetType, name));
  }
  std::vector<Asset*> Assets() const;

  // The game's assets folder (scenes, models, sounds, configuration), for services that load
  // their assets when installed. Set by the game host before the services are installed.
  void SetAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
  // The folder the player's data lives in ("" when none), for services that keep files there.
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }

  // ---- Services ----
  template <class T, class... Args>
  T* AddService(Args&&... args);
  Service* AddService(std::unique_ptr<Service> service, const std::type_info& type);  // found as `type`
  // Inline, without the world's virtual call: runtime code asks for its services every frame.
  template <class T>
  T* GetService() const;
  Service* FindService(const std::type_info& type) const override;
  // True the first time it is asked about `service` on this engine: a facade called where that
  // service is missing says so once (rt::ReportMissingService), not at every call.
  bool FirstMissing(std::string_view service) {
    for (const std::string& s : missingServices_)
      if (s == service) return false;
    missingServices_.emplace_back(service);
    return true;
  }

  // ---- Routines ----
  std::size_t routineCount() const { return routines_.liveCount(); }  // started, not ended or stopped

 private:
  friend class Object;
  friend class Component;
  friend struct RoutineRef;
  friend struct RoutineAwaiter;
  friend struct WaitForSeconds;
  friend struct NextFrame;

  // The engine's own steps (engine*.cpp); what they work on is in EngineState.
  Object* NewObject(std::string name, Scene* scene, Object* parent);
  Component* Attach(Object& object, std::unique_ptr<Component> c, const ClassInfo& cls);
  void Activate(Object& object);
  void Deactivate(Object& object);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void AwakeComponent(Component& c);
  void RetireComponent(Component& c);
  void DestroyComponent(Component& c);
  void DetachComponent(Component& c);
  void RunStarts();
  // On a cache line, so that where the linker puts it never moves the frame loop within its
  // lines: without the guard GCC used to add (see src/CMakeLists.txt), its starts within a line
  // still measured up to 7% apart.
  template <CallbackList List>
  [[gnu::aligned(64)]] void RunList();
  void StopRoutines(Component& owner) { routines_.Stop(owner.routineOwner_); }
  void ProcessDestroys();
  void MarkForDestroy(Object& object);
  void DestroyBatch(std::vector<Object*>& roots);
  void ClearDanglingReferences();
  void CompactLists();
  // `o` and its descendants depth first (active ones unless includeInactive), onto `out`.
  static void CollectTree(Object* o, bool includeInactive, std::vector<Object*>& out);
  void AwakeScene(Scene& scene);
  void UnloadScene(Scene& scene);
  bool DoLoad(const std::string& name, SceneSource& source);
  Object* CloneTree(const Object& src, Object* parent, Scene* scene, std::unordered_map<const Object*, Object*>& map);
};

template <class T, class... Args>
T* Engine::AddService(Args&&... args) {
  return static_cast<T*>(AddService(std::make_unique<T>(std::forward<Args>(args)...), typeid(T)));
}

template <class T>
T* Engine::GetService() const {
  auto it = serviceByType_.find(std::type_index(typeid(T)));
  return it == serviceByType_.end() ? nullptr : static_cast<T*>(it->second);
}

// The object's engine, for runtime code (game code asks for its world()).
inline Engine& Object::engine() const { return static_cast<Engine&>(*world_); }

}  // namespace rt
