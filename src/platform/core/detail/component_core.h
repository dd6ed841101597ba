// What the engine keeps in every component (laid out in its first cache line), and where
// components live.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/core/detail/block_pool.h"

namespace rt {

class Component;
class Engine;
class Object;
struct ClassInfo;

// The frame loop's callback lists, in the order a frame runs them.
enum class CallbackList : std::uint8_t { Update, FixedUpdate, LateUpdate, OnGUI };
inline constexpr int kCallbackLists = 4;

// Which frame-loop callbacks a class overrides (one bit per list); the loop calls only those.
enum CallbackBits : std::uint8_t {
  kCallUpdate = 1 << static_cast<int>(CallbackList::Update),
  kCallFixedUpdate = 1 << static_cast<int>(CallbackList::FixedUpdate),
  kCallLateUpdate = 1 << static_cast<int>(CallbackList::LateUpdate),
  kCallOnGUI = 1 << static_cast<int>(CallbackList::OnGUI),
};

class ComponentCore {
 public:
  // Components live in the scene's block pool, those of a size side by side in creation order.
  static void* operator new(std::size_t size) { return BlockPool::Scene().Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { BlockPool::Scene().Give(p, size); }
  static void* operator new(std::size_t size, std::align_val_t a) { return BlockPool::Scene().Take(size, a); }
  static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept {
    BlockPool::Scene().Give(p, size, a);
  }

 protected:
  ComponentCore() = default;
  // Copies (Instantiate) carry the enabled flag only; the engine's bookkeeping starts fresh.
  ComponentCore(const ComponentCore& o) : enabled_(o.enabled_) {}
  ComponentCore& operator=(const ComponentCore&) = delete;
  ~ComponentCore() = default;

 private:
  friend class Component;
  friend class Engine;
  friend class Object;

  Object* object_ = nullptr;
  const void* frameHint_ = nullptr;  // see Component::HintNextFrame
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
  bool destroyQueued_ : 1 = false;  // in the engine's destroys of this frame
  bool destroyed_ : 1 = false;
  // Its entry in the engine's table of routine owners (0: it has started none yet), which
  // says which of its routines are stopped.
  std::uint32_t routineOwner_ = 0;
  std::uint32_t slots_[kCallbackLists] = {~0u, ~0u, ~0u, ~0u};  // index in each callback list
};

}  // namespace rt
