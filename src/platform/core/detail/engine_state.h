// The engine's own state: objects, scenes, callback lists, destroys, the physics clock,
// routines, assets and services. Engine derives from it; nothing else reads it.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/detail/component_core.h"
#include "platform/core/detail/scheduler.h"
#include "platform/core/scene.h"

namespace rt {

class Service;

class EngineState {
 public:
  using SceneFactory = std::function<std::unique_ptr<SceneSource>()>;

 protected:
  struct DelayedDestroy {
    unsigned long long id;
    double at;
  };

  // Objects
  std::unordered_map<unsigned long long, std::unique_ptr<Object>> objects_;
  unsigned long long nextObjectId_ = 1;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int nextSceneHandle_ = 1;
  bool building_ = false;                  // a scene is being built: callbacks wait for the awake pass
  std::vector<Object*> survivorsOfBuild_;  // marked to survive loads while being built

  // Callback lists in creation order, by CallbackList.
  std::vector<Component*> lists_[kCallbackLists];
  bool listHoles_ = false;
  std::vector<Component*> startQueue_;

  // Destroys
  std::vector<Object*> pendingDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<Component*> pendingComponentDestroy_;

  // Scenes
  std::map<std::string, SceneFactory, std::less<>> scenes_;
  std::string pendingLoad_;
  std::string lastLoadError_;

  // Time (the clocks game code reads are the world's)
  double physicsAccumulator_ = 0;
  float frameStep_ = 0;
  bool inFrame_ = false;
  int guiPasses_ = 2;

  // Routines, their owners and their waits.
  Scheduler routines_;

  // Assets and services
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Asset>, std::less<>> assets_;
  std::vector<std::unique_ptr<Service>> services_;
  std::unordered_map<std::type_index, Service*> serviceByType_;
  std::vector<std::string> missingServices_;  // already reported by a facade (FirstMissing)
};

}  // namespace rt
