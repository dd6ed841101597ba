// The switched-on components of one visual kind (sky settings, viewpoints, water, scenery),
// kept by the components themselves so that the renderer of that kind finds them without
// searching the scene, and the headless game keeps them at no cost.
#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/world.h"

namespace rt {

// A component adds itself in OnEnable and removes itself in OnDisable; the list keeps the
// order in which they were switched on (the last one on wins where only one can show).
// Several worlds may live in one process (tests), so every read names its world.
template <class T>
class VisualList {
 public:
  void Add(T* item) {
    std::erase(items_, item);
    items_.push_back(item);
  }
  void Remove(T* item) { std::erase(items_, item); }

  // The one of `world` switched on last, or nullptr.
  T* LastOf(const World* world) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (&(*it)->gameObject().world() == world) return *it;
    return nullptr;
  }
  // Each one of `world`, in the order they were switched on.
  template <class F>
  void ForEachOf(const World* world, F&& f) const {
    for (T* item : items_)
      if (&item->gameObject().world() == world) f(*item);
  }

 private:
  std::vector<T*> items_;
};

}  // namespace rt
