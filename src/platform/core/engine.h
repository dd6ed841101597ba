// The runtime's heart: owns the objects and scenes, runs the frame loop of the frame
// contract (docs/runtime.md), keeps the clocks and schedules timed routines.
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
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/detail/engine_state.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"

namespace rt {

// A runtime service (physics, input, audio, widgets, ads) hooked into the frame loop.
class Service {
 public:
  virtual ~Service() = default;
  virtual void OnFrameStart() {}              // step 2: input, widget presses, ad events
  virtual void OnPhysicsStep(float /*dt*/) {} // each physics step, after the step callbacks
  virtual void OnRender() {}                  // after late callbacks, before the drawing pass
  virtual void OnFrameEnd() {}                // after destroys and a scene load
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  // A scene is about to be built: the old one is unloaded, nothing of the new one exists yet.
  virtual void OnSceneLoading(const std::string& /*name*/) {}
  virtual void OnUnloadAll() {}               // every scene is about to go (the game quits)
  virtual void OnObjectsDestroyed() {}        // objects were just freed
};

// Services that install themselves into every game engine: each module registers a factory
// at start-up (DINO_SERVICE); GameHost installs them all, in order, into its engine.
class ServiceRegistry {
 public:
  using Installer = std::function<void(Engine&)>;
  // Lower `order` installs first (and so runs first in each frame step).
  static bool Register(int order, std::string name, Installer installer);
  static void InstallAll(Engine& engine);
};

class Engine : private EngineState {
 public:
  static constexpr float kFixedStep = 0.02f;  // physics step, seconds of scaled time
  static constexpr float kMaxFrameTime = 0.1f;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine game code talks to (the last one made, unless another is made current).
  static Engine& Current() {
    assert(current_ && "no engine");
    return *current_;
  }
  static Engine* CurrentOrNull() { return current_; }
  void MakeCurrent();

  // ---- The frame loop ----
  // Runs one frame of `dt` real seconds (steps 2 to 8 of the frame contract).
  void Frame(float dt);
  // Screen drawing passes per frame (a layout and a repaint pass, as a desktop GUI does).
  void SetGuiPasses(int passes) { guiPasses_ = passes; }

  // ---- Time ----
  float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  double time() const { return time_; }                  // scaled seconds since start
  double unscaledTime() const { return unscaledTime_; }  // real seconds since start
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  std::uint64_t frameCount() const { return frameCount_; }
  // The step this frame was run with, as given to Frame (before the clamp).
  float frameStep() const { return frameStep_; }
  // The clocks, so that a recorded hunt can be played again from the same moment: the clock
  // seconds the game reads (and their fractions) and the physics steps' phase depend on them.
  struct Clock {
    double time = 0, unscaledTime = 0, physicsAccumulator = 0;
    std::uint64_t frameCount = 0;
    float timeScale = 1;
  };
  Clock clock() const { return {time_, unscaledTime_, physicsAccumulator_, frameCount_, timeScale_}; }
  // Between frames only.
  void RestoreClock(const Clock& clock);

  // ---- Scenes ----
  using SceneFactory = EngineState::SceneFactory;
  void RegisterScene(const std::string& name, SceneFactory factory);
  bool HasScene(std::string_view name) const;
  std::vector<std::string> SceneNames() const;
  // Asks for a load at the end of the current frame (or the next frame when called outside one).
  void LoadScene(const std::string& name);
  // Loads at once (start-up, tests, the scenario runner). False, with the reason in the log
  // and lastLoadError(), when the scene is unknown or its source refuses; the old scene stays.
  bool LoadSceneNow(const std::string& name);
  bool LoadSceneNow(const std::string& name, SceneSource& source);
  const std::string& lastLoadError() const { return lastLoadError_; }
  bool loadPending() const { return !pendingLoad_.empty(); }
  Scene& activeScene() { return *active_; }
  Scene& persistentScene() { return *persistent_; }
  // Unloads every scene, the surviving objects too (quitting, or a fresh process state).
  void UnloadAll();

  // ---- Objects ----
  // A new empty object, child of `parent` or a root of the active scene.
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // A deep copy of `original` (components, fields, children; references inside the copied
  // hierarchy point into the copy) at a world position and rotation.
  Object* Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent = nullptr);
  Object* Instantiate(const Object& original);
  // Destroys at the end of this frame (or once `delay` scaled seconds have passed).
  void Destroy(Object* object, float delay = 0);
  void Destroy(Component* component);
  // Keeps a root object (and its children) alive across scene loads.
  void DontDestroyOnLoad(Object* object);

  // Finds search the loaded scenes depth first in file order, active objects only unless
  // said otherwise.
  Object* Find(std::string_view name) const;
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) const;
  // "Canvas/PausePanel/ResumeButton" from a root; inactive objects too.
  Object* FindPath(std::string_view path) const;
  // Every object of the loaded scenes, depth first (persistent scene last).
  std::vector<Object*> AllObjects(bool includeInactive = true) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  Object* FindById(unsigned long long id) const;

  // ---- Assets ----
  Asset* AddAsset(std::unique_ptr<Asset> asset);  // replaces one of the same type and name
  Asset* FindAsset(std::string_view type, std::string_view name) const;
  template <class T>
  T* FindAsset(std::string_view name) const { return dynamic_cast<T*>(FindAsset(T::kAssetType, name)); }
  std::vector<Asset*> Assets() const;

  // The game's assets folder (scenes, models, sounds, configuration), for services that load
  // their assets when installed. Set by the game host before the services are installed.
  void SetAssetsDir(std::string dir) { assetsDir_ = std::move(dir); }
  const std::string& assetsDir() const { return assetsDir_; }
  // The folder the player's data lives in ("" when none), for services that keep files there.
  void SetDataDir(std::string dir) { dataDir_ = std::move(dir); }
  const std::string& dataDir() const { return dataDir_; }

  // ---- Services ----
  template <class T, class... Args>
  T* AddService(Args&&... args);
  template <class T>
  T* GetService() const;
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
  inline static Engine* current_ = nullptr;
  friend class Object;
  friend class Component;
  friend struct RoutineRef;
  friend struct RoutineAwaiter;
  friend struct WaitForSeconds;
  friend struct NextFrame;

  // The engine's own steps (engine.cpp); what they work on is in EngineState.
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
  void AwakeScene(Scene& scene);
  void UnloadScene(Scene& scene);
  bool DoLoad(const std::string& name, SceneSource& source);
  Object* CloneTree(const Object& src, Object* parent, Scene* scene,
                    std::unordered_map<const Object*, Object*>& map);
};

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
  for (Object* o : AllObjects(includeInactive))
    if (includeInactive || o->activeInHierarchy())
      if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Object* o : AllObjects(includeInactive))
    if (includeInactive || o->activeInHierarchy())
      for (T* t : o->GetComponents<T>()) out.push_back(t);
  return out;
}

template <class T, class... Args>
T* Engine::AddService(Args&&... args) {
  auto s = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = s.get();
  serviceByType_[std::type_index(typeid(T))] = raw;
  services_.push_back(std::move(s));
  return raw;
}

template <class T>
T* Engine::GetService() const {
  auto it = serviceByType_.find(std::type_index(typeid(T)));
  return it == serviceByType_.end() ? nullptr : static_cast<T*>(it->second);
}

// The awaiters that start a routine's waits, inline beside the engine they queue in.
inline void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  Engine::Current().routines_.AwaitSeconds(h, seconds);
}
inline void NextFrame::await_suspend(Routine::Handle h) const noexcept { Engine::Current().routines_.AwaitFrame(h); }

}  // namespace rt

// Registers a service class T (default-constructible, or constructible from Engine&) for
// every game engine: DINO_SERVICE(PhysicsWorld, 10).
#define DINO_SERVICE(T, order)                                                      \
  static const bool dino_service_##T = ::rt::ServiceRegistry::Register(             \
      order, #T, [](::rt::Engine& e) {                                              \
        if constexpr (std::is_constructible_v<T, ::rt::Engine&>) e.AddService<T>(e); \
        else e.AddService<T>();                                                     \
      });
