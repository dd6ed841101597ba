// Components: the game's behaviours, attached to objects and called by the frame loop.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/detail/component_core.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

namespace rt {

struct ClassInfo;

class Component : public ComponentCore {
 public:
  Component() = default;
  Component(const Component&) = default;  // carries the enabled flag only
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  // Callbacks, in the order of the frame contract (docs/runtime.md).
  virtual void Awake() {}        // creation: once, when the object is first active
  virtual void OnEnable() {}     // each time the component becomes active and enabled
  virtual void Start() {}        // once, before its first frame callback
  virtual void FixedUpdate() {}  // every physics step (0.02 s of scaled time)
  virtual void Update() {}       // every frame
  virtual void LateUpdate() {}   // every frame, after routines
  virtual void OnGUI() {}        // the screen drawing pass (may run more than once a frame)
  virtual void OnDisable() {}    // each time it stops being active and enabled
  virtual void OnDestroy() {}    // when destroyed, if it was ever created (Awake ran)

  Object& gameObject() const { return *object_; }
  Transform& transform() const { return object_->transform(); }
  const std::string& name() const { return object_->name(); }
  const std::string& tag() const { return object_->tag(); }
  const ClassInfo& classInfo() const { return *class_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_ && enabled_; }  // active in the hierarchy, enabled, not destroyed
  bool destroyed() const { return destroyed_; }                  // its callbacks have run; freed at the frame's end

  template <class T>
  T* GetComponent() const {
    return object_->GetComponent<T>();
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    return object_->GetComponentInChildren<T>(includeInactive);
  }

  RoutineRef StartRoutine(Routine routine);             // runs at once up to its first wait
  RoutineRef StartRoutine(std::string_view method);     // a routine handler, by name
  void StopAllRoutines();                               // every routine this component started
  void Invoke(std::string_view method, float seconds);  // calls a handler later (scaled time)

  // Names what this component's next frame callback will read far from itself (a creature's
  // next waypoint): the frame loop fetches it into the cache a few components ahead, beside
  // the component's transform. Only a hint: it is never read through, and may be stale.
  void HintNextFrame(const void* far) { frameHint_ = far; }
};

// The engine's fields and the list slots the frame loop reads fit the first line.
static_assert(sizeof(Component) <= 64, "a component's engine-side fields must stay in its first cache line");

// The behaviours of the game are components.
using Behaviour = Component;

}  // namespace rt

// Object's template members need both classes complete: this is the first place they are.
#include "platform/core/detail/object_inl.h"
