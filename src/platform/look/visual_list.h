// The switched-on components of one visual kind (sky settings, viewpoints, water, scenery),
// kept by the components themselves so that the renderer of that kind finds them without
// searching the scene, and the headless game keeps them at no cost.
#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/engine.h"

namespace rt {

// A component adds itself in OnEnable and removes itself in OnDisable; the list keeps the
// order in which they were switched on (the last one on wins where only one can show).
// Several engines may live in one process (tests), so every read names its engine.
template <class T>
class VisualList {
 public:
  void Add(T* item) {
    std::erase(items_, item);
    items_.push_back(item);
  }
  void Remove(T* item) { std::erase(items_, item); }

  // The one of `engine` switched on last, or nullptr.
  T* LastOf(const Engine* engine) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (&(*it)->gameObject().engine() == engine) return *it;
    return nullptr;
  }
  // Each one of `engine`, in the order they were switched on.
  template <class F>
  void ForEachOf(const Engine* engine, F&& f) const {
    for (T* item : items_)
      if (&item->gameObject().engine() == engine) f(*item);
  }

 private:
  std::vector<T*> items_;
};

}  // namespace rt
