// Scenes: registering them, loading one at the end of a frame or at once, unloading.
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/core/log.h"

namespace rt {

// Swaps the contents of the active scene, whose Scene object stays the same while its name, handle
// and roots change. LoadScene only notes a name for later; both LoadSceneNow forms end in DoLoad,
// which prepares the source, unloads, builds, wakes the objects and tells the services, in that
// order. Loads leave the persistent scene in place, and UnloadAll empties it too.
void Engine::RegisterScene(const std::string& name, SceneFactory factory) { scenes_[name] = std::move(factory); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, f] : scenes_) out.push_back(n);
  return out;
}

// One slot: a later request replaces an earlier one, and the name is not checked here. An empty
// name reads as nothing pending.
void Engine::LoadScene(const std::string& name) { pendingLoad_ = name; }

bool Engine::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    lastLoadError_ = "scene \"" + name + "\" is not registered";
    Log::Error(lastLoadError_);
    return false;
  }
  auto source = it->second();
  if (!source) {
    lastLoadError_ = "scene \"" + name + "\" has no source";
    Log::Error(lastLoadError_);
    return false;
  }
  return DoLoad(name, *source);
}

bool Engine::LoadSceneNow(const std::string& name, SceneSource& source) { return DoLoad(name, source); }

bool Engine::DoLoad(const std::string& name, SceneSource& source) {
  // Asked before anything is torn down, since unloading cannot be undone.
  std::string error = source.Prepare();
  if (!error.empty()) {
    lastLoadError_ = error;
    Log::Error(error);
    return false;
  }
  lastLoadError_.clear();
  UnloadScene(*active_);
  for (auto& s : services_) s->OnSceneLoading(name);
  active_->name = name;
  active_->handle = nextSceneHandle_++;
  active_->roots.clear();
  // Attach wakes nothing while this is set, so no callback sees a half-built scene.
  building_ = true;
  source.Build(*this, *active_);
  building_ = false;
  AwakeScene(*active_);
  // Taken out with building_ already off, so that DontDestroyOnLoad now moves these roots instead
  // of noting them again.
  auto survivors = std::move(survivorsOfBuild_);
  survivorsOfBuild_.clear();
  for (Object* o : survivors) DontDestroyOnLoad(o);
  for (auto& s : services_) s->OnSceneLoaded(*active_);
  return true;
}

void Engine::AwakeScene(Scene& scene) {
  // Activation flags first, then creation and enable callbacks object by object in file order.
  std::vector<Object*> order;
  for (Object* r : scene.roots) {
    r->UpdateActiveInHierarchy(true);
    CollectTree(r, true, order);
  }
  // The order was fixed before the first callback, so objects that callbacks create are not in it;
  // their own creation wakes them.
  for (Object* o : order) {
    if (!o->activeInHierarchy_ || o->destroyPending_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_ || c.awoken_) continue;
      c.live_ = true;
      c.RefreshRun();
      AwakeComponent(c);
      // The components not reached yet stay unawoken until the object is activated again.
      if (!o->activeInHierarchy_) break;
    }
  }
}

void Engine::UnloadScene(Scene& scene) {
  std::vector<Object*> roots = scene.roots;
  for (Object* r : roots)
    if (!r->destroyPending_) {
      MarkForDestroy(*r);
      pendingDestroy_.push_back(r);
    }
  // Delayed destroys of the old scene's objects die with them.
  ProcessDestroys();
  // An id that no longer resolves belongs to a freed object; entries for surviving objects keep
  // their time.
  std::erase_if(delayedDestroy_, [this](const DelayedDestroy& d) { return FindById(d.id) == nullptr; });
}

void Engine::UnloadAll() {
  // Services hear of it first, while the objects still exist.
  for (auto& s : services_) s->OnUnloadAll();
  UnloadScene(*active_);
  UnloadScene(*persistent_);
  active_->name.clear();
  pendingLoad_.clear();
  delayedDestroy_.clear();
}

}  // namespace rt
