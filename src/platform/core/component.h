// Components: the game's behaviours, attached to objects and called by the frame loop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rt {

struct ClassInfo;

// Which frame-loop callbacks a class overrides; the loop calls only those.
enum CallbackBits : std::uint8_t {
  kCallUpdate = 1,
  kCallFixedUpdate = 2,
  kCallLateUpdate = 4,
  kCallOnGUI = 8,
};

class Component {
 public:
  Component() = default;
  // Copies (Instantiate) carry the enabled flag only; the engine's bookkeeping starts fresh.
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;
  // Components live in the scene's block pool, those of a size side by side in creation order.
  static void* operator new(std::size_t size) { return BlockPool::Scene().Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Scene().Give(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return BlockPool::Scene().Take(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
    BlockPool::Scene().Give(p, size, a);
  }

  // Callbacks, in the order of the frame contract (docs/runtime.md).
  virtual void Awake() {}       // creation: once, when the object is first active
  virtual void OnEnable() {}    // each time the component becomes active and enabled
  virtual void Start() {}       // once, before its first frame callback
  virtual void FixedUpdate() {} // every physics step (0.02 s of scaled time)
  virtual void Update() {}      // every frame
  virtual void LateUpdate() {}  // every frame, after routines
  virtual void OnGUI() {}       // the screen drawing pass (may run more than once a frame)
  virtual void OnDisable() {}   // each time it stops being active and enabled
  virtual void OnDestroy() {}   // when destroyed, if it was ever created (Awake ran)

  Object& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  const std::string& name() const { return object_->name(); }
  const std::string& tag() const { return object_->tag(); }
  const ClassInfo& classInfo() const { return *class_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled, and not destroyed.
  bool isActiveAndEnabled() const { return live_ && enabled_; }
  // Destroyed (its callbacks have run; it is freed at the end of the frame).
  bool destroyed() const { return destroyed_; }

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return object_->GetComponentInChildren<T>(includeInactive);
  }

  // Starts a timed routine owned by this component; it runs at once up to its first wait.
  RoutineRef StartRoutine(Routine routine);
  // Starts the routine handler `method` by name (a handler returning Routine).
  RoutineRef StartRoutine(std::string_view method);
  // Stops every routine this component started.
  void StopAllRoutines();
  // Calls the handler `method` after `seconds` of scaled time (a routine of this component).
  void Invoke(std::string_view method, float seconds);

  // Names what this component's next frame callback will read far from itself (a creature's
  // next waypoint): the frame loop fetches it into the cache a few components ahead, beside
  // the component's transform. Only a hint: it is never read through, and may be stale.
  void HintNextFrame(const void* far) { frameHint_ = far; }

 private:
  friend class Engine;
  friend class Object;
  Object* object_ = nullptr;
  const void* frameHint_ = nullptr;
  const ClassInfo* class_ = nullptr;
  // Its object's engine, in the component's first cache line: a creature starts routines
  // each frame, and the object's own pointer to it is a line further away.
  Engine* engine_ = nullptr;
  // live_ && enabled_ && started_ && !destroyed_, kept in one bit for the frame loop.
  void RefreshRun() { run_ = live_ && enabled_ && started_ && !destroyed_; }
  // The flags share a byte, so that the engine pointer above and the list slots below stay
  // in the component's first cache line.
  bool run_ : 1 = false;
  bool enabled_ : 1 = true;
  bool live_ : 1 = false;  // object active in hierarchy, not destroyed
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool startQueued_ : 1 = false;
  bool destroyed_ : 1 = false;
  // Its entry in the engine's table of routine owners (0: it has started none yet), which
  // says which of its routines are stopped.
  std::uint32_t routineOwner_ = 0;
  std::uint32_t slots_[4] = {~0u, ~0u, ~0u, ~0u};  // index in each callback list
};

// The behaviours of the game are components.
using Behaviour = Component;

}  // namespace rt

#include "platform/core/object_inl.h"
