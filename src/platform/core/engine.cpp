// The frame loop, object lifetimes, scene loads and the routine scheduler.
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/prefetch.h"
#include "platform/core/reflection.h"

namespace rt {
namespace {
// Drives a running game: each frame advances the clocks, then runs starts, fixed steps, updates,
// routines, late updates and GUI, and frees at its end what was destroyed meanwhile. Objects are
// owned by a table keyed by id, while scenes, parents and callback lists hold plain pointers into
// it. Flags on each component decide which callbacks it gets, and attaching, activating and
// destroying all work by moving those flags. While a scene or a copy is being built, callbacks are
// held back until its references are in place. Loading a scene reuses the destroy path to clear
// the old one.
struct InstallerEntry {
  int order;
  std::string name;
  ServiceRegistry::Installer installer;
};
// A function-local static is constructed on first use, so a registration made by a static
// initializer in another source file finds the list ready, whatever the initialization order.
std::vector<InstallerEntry>& Installers() {
  static std::vector<InstallerEntry> v;
  return v;
}
}  // namespace

bool ServiceRegistry::Register(int order, std::string name, Installer installer) {
  auto& v = Installers();
  // upper_bound places a new entry after those of equal order: with orders 10, 20 and 30 present,
  // another 20 goes between 20 and 30. Installers of the same order thus run in the order they
  // were registered.
  auto it = std::upper_bound(v.begin(), v.end(), order, [](int o, const InstallerEntry& e) { return o < e.order; });
  v.insert(it, {order, std::move(name), std::move(installer)});
  return true;
}

void ServiceRegistry::InstallAll(Engine& engine) {
  // An installer must not register another one from here, as the insertion could move the entries
  // this loop is walking.
  for (auto& e : Installers()) e.installer(engine);
}

Engine::Engine() {
  active_ = std::make_unique<Scene>();
  active_->name = "";
  // The two standing scenes take handles 1 and 2, so the first loaded scene gets 3.
  active_->handle = nextSceneHandle_++;
  persistent_ = std::make_unique<Scene>();
  persistent_->name = "DontDestroyOnLoad";
  persistent_->handle = nextSceneHandle_++;
  current_ = this;
}

Engine::~Engine() {
  // Unloading runs disable and destroy callbacks and notifies the services, so it has to come
  // before the services are released. Routine frames go before them too, since freeing a frame
  // runs the destructors of the locals it still holds.
  UnloadAll();
  routines_.FreeFrames();  // stopped with their components but not yet come to by the routine step
  services_.clear();
  if (current_ == this) current_ = nullptr;
}

void Engine::MakeCurrent() { current_ = this; }

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float dt) {
  // A negative step counts as zero, so the clocks do not run backwards.
  if (dt < 0) dt = 0;
  frameStep_ = dt;
  inFrame_ = true;
  ++frameCount_;
  unscaledTime_ += dt;
  unscaledDeltaTime_ = std::min(dt, kMaxFrameTime);
  // The cap applies before the scale: a long stall advances game time by at most kMaxFrameTime
  // times the scale. With a scale of 0 the game clock and fixed steps stand still, but frameCount_
  // still rises, so routines that wait for a frame go on.
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  // The scheduler needs the new time before the first callback below, because a routine started
  // there measures its wait from this clock.
  routines_.SetClock(time_, frameCount_);

  for (auto& s : services_) s->OnFrameStart();
  RunStarts();

  physicsAccumulator_ += deltaTime_;
  // Runs as many whole fixed steps as the accumulated time holds, possibly none, and carries the
  // remainder to the next frame. The slack lets a step run when rounding leaves the sum a hair
  // short.
  while (physicsAccumulator_ + kClockSlack >= kFixedStep) {
    physicsAccumulator_ -= kFixedStep;
    inFixedStep_ = true;
    RunList<CallbackList::FixedUpdate>();
    for (auto& s : services_) s->OnPhysicsStep(kFixedStep);
    inFixedStep_ = false;
  }
  // The slack can leave a tiny debt: a sum 1e-7 short of a step still runs it and ends at -1e-7,
  // which is dropped here.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  RunList<CallbackList::Update>();
  routines_.RunDue();
  RunList<CallbackList::LateUpdate>();
  for (auto& s : services_) s->OnRender();
  for (int i = 0; i < guiPasses_; ++i) RunList<CallbackList::OnGUI>();

  ProcessDestroys();
  if (!pendingLoad_.empty()) {
    // The name is moved to a local and the member cleared first, because callbacks during the load
    // may request another scene. Such a request then stays in pendingLoad_ for the end of the next
    // frame.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    LoadSceneNow(name);
  }
  inFrame_ = false;
  for (auto& s : services_) s->OnFrameEnd();
}

// Sets the clocks only. Waits and delayed destroys already queued hold absolute times and are not
// shifted to the new clock. It must be called between frames, and a negative scale becomes 0.
void Engine::RestoreClock(const Clock& clock) {
  assert(!inFrame_);
  time_ = clock.time;
  unscaledTime_ = clock.unscaledTime;
  physicsAccumulator_ = clock.physicsAccumulator;
  frameCount_ = clock.frameCount;
  timeScale_ = clock.timeScale < 0 ? 0 : clock.timeScale;
  routines_.SetClock(time_, frameCount_);
}

void Engine::RunStarts() {
  // Index loop: components enabled by a start callback start in this same step.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Entries are nulled rather than erased, both here and by DetachComponent, so the indices of
    // the others hold.
    if (!c) continue;
    if (!c->live_ || !c->enabled_ || c->destroyed_) {
      continue;  // re-queued when it is enabled again
    }
    // The entry and the flags are settled before the callback runs. With started_ already set, a
    // component that disables and enables itself inside Start is not queued a second time.
    startQueue_[i] = nullptr;
    c->startQueued_ = false;
    c->started_ = true;
    c->RefreshRun();
    c->Start();
  }
  // The ones that could not start (inactive or disabled) leave the queue: enabling them
  // again queues them anew.
  for (Component* c : startQueue_)
    if (c) c->startQueued_ = false;
  startQueue_.clear();
}

template <CallbackList List>
void Engine::RunList() {
  // The walk goes by index because a callback may attach components and make the list grow.
  // Nothing may compact the list during it; destroyed components leave holes that ProcessDestroys
  // closes later.
  auto& list = lists_[static_cast<int>(List)];
  const std::size_t n = list.size();  // components added meanwhile wait for their start
  // The components a few places ahead (their first line, then the rest of them), their
  // objects' transforms, which most callbacks read, and what they named as their next frame's
  // far read (HintNextFrame), are fetched early: a scene of thousands of creatures is spread
  // over far more memory than the caches hold, and a creature's fields over several lines.
  // (Components live until the end of the frame; a hint is never read through.)
  constexpr std::size_t kComponentAhead = 8, kObjectAhead = 4, kLine = 64;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kComponentAhead < n)
      if (const Component* ahead = list[i + kComponentAhead]) Prefetch(ahead);
    if (i + kObjectAhead < n)
      if (const Component* ahead = list[i + kObjectAhead]) {
        const char* lines = reinterpret_cast<const char*>(ahead);
        // The first line was requested four places earlier, so this begins at the second: a
        // component of 200 bytes gets its lines at 64, 128 and 192 fetched.
        for (std::size_t at = kLine; at < ahead->class_->size; at += kLine) Prefetch(lines + at);
        Prefetch(&ahead->object_->transform_);
        if (ahead->frameHint_) Prefetch(ahead->frameHint_);  // a stale one does no harm
      }
    Component* c = list[i];
    // run_ is read just before the call, so a component whose object was deactivated by an earlier
    // callback of this pass is skipped.
    if (c && c->run_) {
      if constexpr (List == CallbackList::Update) c->Update();
      else if constexpr (List == CallbackList::FixedUpdate) c->FixedUpdate();
      else if constexpr (List == CallbackList::LateUpdate) c->LateUpdate();
      else c->OnGUI();
    }
  }
}

// ---------------------------------------------------------------- objects

Object* Engine::NewObject(std::string name, Scene* scene, Object* parent) {
  auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* raw = obj.get();
  // Ids only count up and are not reused, so a stored id cannot come to mean a later object.
  // Delayed destroys depend on this.
  raw->id_ = nextObjectId_++;
  // The table owns the object through a unique_ptr, so its address stays the same when the table
  // rehashes, and the plain pointers set below remain valid.
  objects_.emplace(raw->id_, std::move(obj));
  raw->scene_ = scene;
  if (parent) {
    raw->parent_ = parent;
    raw->transform_.parent_ = &parent->transform_;
    parent->children_.push_back(raw);
    // A new object takes its parent's state and a root starts active. No callback is due here, as
    // it has no components yet.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    scene->roots.push_back(raw);
    raw->activeInHierarchy_ = true;
  }
  return raw;
}

Object* Engine::CreateObject(std::string name, Object* parent) {
  // A child belongs to its parent's scene, which may be the persistent one; without a parent the
  // object becomes a root of the active scene.
  return NewObject(std::move(name), parent ? parent->scene_ : active_.get(), parent);
}

Component* Engine::Attach(Object& object, std::unique_ptr<Component> c, const ClassInfo& cls) {
  Component* raw = c.get();
  raw->object_ = &object;
  raw->class_ = &cls;
  raw->engine_ = this;
  object.components_.push_back(std::move(c));
  object.NoteComponentsChanged();
  for (int k = 0; k < kCallbackLists; ++k) {
    if (cls.callbacks & (1u << k)) {
      // The component remembers its index in each list it joins, so DetachComponent can clear the
      // entry without a search. A class without the callback bit keeps ~0u there.
      raw->slots_[k] = static_cast<std::uint32_t>(lists_[k].size());
      lists_[k].push_back(raw);
    }
  }
  // While building, or under an inactive object, the component stays dormant: AwakeScene or
  // Activate wakes it later. Otherwise its Awake and OnEnable run before this returns, while Start
  // waits for the next RunStarts.
  if (!building_ && object.activeInHierarchy_ && !object.destroyPending_) {
    raw->live_ = true;
    raw->RefreshRun();
    AwakeComponent(*raw);
  }
  return raw;
}

void Engine::AwakeComponent(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so that an activation triggered from inside Awake does not run it
    // again.
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, which may have disabled the component or deactivated its object. A
  // component that is disabled from the outset gets Awake but no OnEnable.
  if (c.live_ && c.enabled_ && !c.destroyed_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
  c.OnEnable();
  // Start is owed once in a component's life. startQueued_ keeps it to one queue entry even if it
  // is disabled and enabled again before the queue is run.
  if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Engine::DisableComponent(Component& c) { c.OnDisable(); }

// Leaves the running (its object deactivated or destroyed): its routines stop, and it gets
// its disable callback if it was enabled.
void Engine::RetireComponent(Component& c) {
  if (!c.live_) return;
  // Cleared before the callback, so a nested deactivation finds the component already retired and
  // returns at the test above instead of calling OnDisable twice.
  c.live_ = false;
  c.RefreshRun();
  StopRoutines(c);
  if (c.awoken_ && c.enabled_) DisableComponent(c);
}

// Its destroy callback (if it was ever created); from here on it is only waiting to be freed.
void Engine::DestroyComponent(Component& c) {
  // During OnDestroy the component still counts as present, so GetComponent can find it;
  // destroyed_ is set only afterwards. One that was never awoken ends without a callback.
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
  // Also stops routines that OnDisable or OnDestroy started after RetireComponent had stopped the
  // earlier ones, and hands the owner entry on for reuse.
  routines_.ReleaseOwner(c.routineOwner_);
  c.RefreshRun();
  c.object_->NoteComponentsChanged();
}

// Out of the start queue and the callback lists (the holes close at the end of the frame).
void Engine::DetachComponent(Component& c) {
  if (c.startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  for (int k = 0; k < kCallbackLists; ++k)
    if (c.slots_[k] != ~0u) {
      // A null keeps the slots of the other components right; erasing here would shift them all.
      lists_[k][c.slots_[k]] = nullptr;
      c.slots_[k] = ~0u;
      listHoles_ = true;
    }
}

void Engine::Activate(Object& object) {
  // Parent first, then children, in order; each component: creation (first time), enable.
  object.activeInHierarchy_ = true;
  // Walked by index, since a callback may add components and move the array. One added that way is
  // made live by Attach and is skipped when the loop reaches it.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyed_ || c.live_) continue;
    c.live_ = true;
    c.RefreshRun();
    if (!c.awoken_) AwakeComponent(c);
    else if (c.enabled_) EnableComponent(c);
    // The deactivation has already retired what was live, so going on would wake components and
    // children under an inactive object.
    if (!object.activeInHierarchy_) return;  // a callback deactivated it again
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    Object* child = object.children_[i];
    // A child that a callback has activated meanwhile is passed over, and one switched off by its
    // own flag stays off with everything below it.
    if (child->activeSelf_ && !child->activeInHierarchy_ && !child->destroyPending_) Activate(*child);
  }
}

void Engine::Deactivate(Object& object) {
  // Cleared before the callbacks, so a component they attach to this object stays dormant.
  // activeSelf_ is left alone: children keep their own setting for when the parent is activated
  // again.
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) RetireComponent(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    Object* child = object.children_[i];
    if (child->activeInHierarchy_) Deactivate(*child);
  }
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + object->path());
    return;
  }
  if (object->scene_ == persistent_.get()) return;
  if (building_) {
    // Moved after the load's creation callbacks, so they keep the file's order.
    if (std::find(survivorsOfBuild_.begin(), survivorsOfBuild_.end(), object) == survivorsOfBuild_.end())
      survivorsOfBuild_.push_back(object);
    return;
  }
  // Only the root moves between root lists; the walk below then gives every descendant the new
  // scene pointer, which decides where children created later belong.
  std::erase(object->scene_->roots, object);
  persistent_->roots.push_back(object);
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->scene_ = persistent_.get();
    for (Object* c : o->children_) stack.push_back(c);
  }
}

Object* Engine::Instantiate(const Object& original) {
  return Instantiate(original, original.transform().position(), original.transform().rotation());
}

Object* Engine::CloneTree(const Object& src, Object* parent, Scene* scene,
                          std::unordered_map<const Object*, Object*>& map) {
  Object* copy = NewObject(src.name_, scene, parent);
  // Each original is mapped to its copy as the tree is built. Instantiate can remap references
  // only once the map is complete, since a field may point at an object copied later.
  map[&src] = copy;
  copy->tag_ = src.tag_;
  copy->activeSelf_ = src.activeSelf_;
  // Local values are copied, so descendants keep their placement relative to the copied root. The
  // root's own position and rotation are overwritten by Instantiate.
  copy->transform_.SetLocalPosition(src.transform_.localPosition());
  copy->transform_.SetLocalRotation(src.transform_.localRotation());
  copy->transform_.SetLocalScale(src.transform_.localScale());
  for (const auto& c : src.components_) {
    if (c->destroyed_) continue;
    const ClassInfo& cls = *c->class_;
    // A class without a clone function is reported and left out; the rest of the object is still
    // copied.
    if (!cls.clone) {
      Log::Error("Instantiate: component " + cls.name + " on " + src.path() + " cannot be copied");
      continue;
    }
    Attach(*copy, cls.clone(*c), cls);
  }
  for (Object* child : src.children_)
    if (!child->destroyPending_) CloneTree(*child, copy, scene, map);
  return copy;
}

namespace {
// Points references that lead into the copied hierarchy at the copy's objects.
void RemapReference(void* field, const TypeDesc& t, const std::unordered_map<const Object*, Object*>& map) {
  // Null means the target lies outside the copied tree. The field is then left as it is, so the
  // copy shares that target with the original.
  auto remapObject = [&](const Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  };
  switch (t.kind) {
    case FieldKind::ObjectRef: {
      auto& p = *static_cast<Object**>(field);
      if (p)
        if (Object* n = remapObject(p)) p = n;
      break;
    }
    case FieldKind::TransformRef: {
      auto& p = *static_cast<Transform**>(field);
      if (p)
        if (Object* n = remapObject(&p->gameObject())) p = &n->transform();
      break;
    }
    case FieldKind::ComponentRef: {
      Component* c = t.getComponent(field);
      if (!c) break;
      Object* n = remapObject(&c->gameObject());
      if (!n) break;
      const auto& srcList = c->gameObject().components();
      for (std::size_t i = 0; i < srcList.size() && i < n->components().size(); ++i)
        if (srcList[i].get() == c) t.setComponent(field, n->components()[i].get());
      break;
    }
    case FieldKind::Event: {
      for (auto& b : static_cast<Event*>(field)->persistent)
        if (b.target)
          if (Object* n = remapObject(b.target)) b.target = n;
      break;
    }
    case FieldKind::List: {
      std::size_t n = t.listSize(field);
      // Recursing on the element type handles each kind of element, including lists within lists.
      for (std::size_t i = 0; i < n; ++i) RemapReference(t.listAt(field, i), *t.element, map);
      break;
    }
    default:
      break;
  }
}
}  // namespace

Object* Engine::Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent) {
  std::unordered_map<const Object*, Object*> map;
  // Saved rather than assumed false, because an instantiation made during a scene build must leave
  // callbacks held back when it returns.
  bool wasBuilding = building_;
  building_ = true;  // no callbacks until the whole copy exists and its references are remapped
  Object* copy = CloneTree(original, parent, parent ? parent->scene_ : active_.get(), map);
  building_ = wasBuilding;
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  for (auto& [src, dst] : map) {
    for (auto& c : dst->components_)
      for (const FieldInfo* f : c->class_->AllFields()) RemapReference(f->address(*c), f->type, map);
  }
  // Activation flags, then the creation callbacks, as for a loaded object.
  copy->activeInHierarchy_ = false;
  std::vector<Object*> stack{copy};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    // NewObject may have marked the copies active. Activate enters only children that are not yet
    // active in the hierarchy, so without this reset it would pass over them and their components
    // would not wake.
    o->activeInHierarchy_ = false;
    for (Object* c : o->children_) stack.push_back(c);
  }
  bool parentActive = parent ? parent->activeInHierarchy_ : true;
  // Outside a build, a copy that is itself active under an active parent wakes at once, and
  // otherwise stays dormant. During a build only the flags are set here and the callbacks wait for
  // the awake pass.
  if (!building_ && parentActive && copy->activeSelf_) Activate(*copy);
  else if (building_) copy->UpdateActiveInHierarchy(parentActive);
  return copy;
}

void Engine::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (delay > 0) {
    // The id is kept instead of the pointer because the object may be freed before its time comes.
    // The delay runs on the scaled clock: 2 seconds asked for at time 10 falls due at 12, and does
    // not advance while the scale is 0.
    delayedDestroy_.push_back({object->id_, time_ + delay});
    return;
  }
  // The whole tree is marked now but freed in ProcessDestroys, so pointers to it stay usable for
  // the rest of the frame. The mark also makes a later Destroy of any object in it do nothing.
  MarkForDestroy(*object);
  pendingDestroy_.push_back(object);
}

void Engine::MarkForDestroy(Object& object) {
  object.destroyPending_ = true;
  for (Object* c : object.children_) MarkForDestroy(*c);
}

void Engine::Destroy(Component* component) {
  // Once only: a second entry would be freed twice at the end of the frame.
  if (!component || component->destroyed_ || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  pendingComponentDestroy_.push_back(component);
}

void Engine::ProcessDestroys() {
  for (auto it = delayedDestroy_.begin(); it != delayedDestroy_.end();) {
    if (time_ + kClockSlack >= it->at) {
      // The object may have been freed or marked by other means since; the entry is then simply
      // dropped.
      if (Object* o = FindById(it->id); o && !o->destroyPending_) {
        MarkForDestroy(*o);
        pendingDestroy_.push_back(o);
      }
      it = delayedDestroy_.erase(it);
    } else {
      ++it;
    }
  }
  if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) {
    if (listHoles_) CompactLists();
    return;
  }
  // Components destroyed on their own.
  auto comps = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    // Retiring comes first, so a component receives OnDisable before OnDestroy and has no routine
    // running by then.
    RetireComponent(*c);
    DestroyComponent(*c);
  }
  // Objects (destroy callbacks may destroy more: loop until none is left).
  std::vector<Object*> batch;
  while (!pendingDestroy_.empty()) {
    auto roots = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (Object* o : roots) {
      // Disable and destroy callbacks for the whole hierarchy.
      std::vector<Object*> stack{o};
      // Two separate walks: the whole tree is disabled before any of it gets OnDestroy, so a
      // destroy callback does not meet a relative in this tree that is still running.
      while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        for (auto& c : x->components_)
          if (!c->destroyed_) RetireComponent(*c);
        x->activeInHierarchy_ = false;
        for (Object* ch : x->children_) stack.push_back(ch);
      }
      stack.push_back(o);
      while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        for (auto& c : x->components_)
          if (!c->destroyed_) DestroyComponent(*c);
        for (Object* ch : x->children_) stack.push_back(ch);
      }
      batch.push_back(o);
    }
  }
  // Lone components leave their lists and objects now that callbacks are done.
  for (Component* c : comps) DetachComponent(*c);
  // Has to run after the last callback and before anything is freed: it decides what to clear by
  // reading the target's own flags, which needs the target still in memory.
  ClearDanglingReferences();
  for (Component* c : comps) {
    if (c->object_->destroyPending_) continue;  // freed with its object below
    auto& list = c->object_->components_;
    // Erasing the unique_ptr frees the component. Its list entries were nulled above, so no
    // callback list is left pointing at it.
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  DestroyBatch(batch);
  for (auto& s : services_) s->OnObjectsDestroyed();
  // Comes last because DestroyBatch opens further holes as it detaches the components of the freed
  // objects.
  CompactLists();
}

void Engine::DestroyBatch(std::vector<Object*>& roots) {
  // Unlink from the living parents and the scenes' root lists in one pass each, so that a
  // scene of many objects unloads in linear time.
  std::vector<Object*> parents;
  std::vector<Scene*> scenes;
  for (Object* o : roots) {
    if (o->parent_) {
      // A dying parent's child list goes away with it, so only surviving parents need theirs
      // filtered.
      if (!o->parent_->destroyPending_) parents.push_back(o->parent_);
    } else if (o->scene_) {
      scenes.push_back(o->scene_);
    }
  }
  auto dying = [](Object* x) { return x->destroyPending_; };
  std::sort(parents.begin(), parents.end());
  // With duplicates removed, each list is filtered once: destroying 1000 children of one parent
  // costs a single pass over its children instead of 1000.
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Object* p : parents) std::erase_if(p->children_, dying);
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  for (Scene* sc : scenes) std::erase_if(sc->roots, dying);
  for (Object* o : roots) {
    if (o->parent_ && o->parent_->destroyPending_) continue;  // freed with its parent
    std::vector<Object*> stack{o};
    // Ids are gathered before anything is erased, since erasing frees an object whose child list
    // the walk still has to read.
    std::vector<unsigned long long> ids;
    while (!stack.empty()) {
      Object* x = stack.back();
      stack.pop_back();
      for (auto& c : x->components_) DetachComponent(*c);
      for (Object* ch : x->children_) stack.push_back(ch);
      ids.push_back(x->id_);
    }
    for (auto id : ids) objects_.erase(id);
  }
}

namespace {
bool ObjectDying(const Object* o) { return o && o->destroyed(); }
// A component also counts as dying when its object is, even before its own flag says so. The
// target must still be allocated for this to be asked.
bool ComponentDying(const Component* c) { return c && (c->destroyed() || c->gameObject().destroyed()); }

void ClearReference(void* field, const TypeDesc& t) {
  switch (t.kind) {
    case FieldKind::ObjectRef: {
      auto& p = *static_cast<Object**>(field);
      if (ObjectDying(p)) p = nullptr;
      break;
    }
    case FieldKind::TransformRef: {
      auto& p = *static_cast<Transform**>(field);
      if (p && ObjectDying(&p->gameObject())) p = nullptr;
      break;
    }
    case FieldKind::ComponentRef: {
      Component* c = t.getComponent(field);
      if (ComponentDying(c)) t.setComponent(field, nullptr);
      break;
    }
    case FieldKind::Event:
      // Only the target is cleared; the entry keeps its place in the event's list. Lists of
      // references below likewise keep their length and get null elements.
      for (auto& b : static_cast<Event*>(field)->persistent)
        if (ObjectDying(b.target)) b.target = nullptr;
      break;
    case FieldKind::List: {
      std::size_t n = t.listSize(field);
      for (std::size_t i = 0; i < n; ++i) ClearReference(t.listAt(field, i), *t.element);
      break;
    }
    default:
      break;
  }
}
}  // namespace

void Engine::ClearDanglingReferences() {
  // References read as null once what they point at is destroyed, as scene-wired
  // references do in the game: nothing keeps a pointer to freed memory.
  for (auto& [id, o] : objects_) {
    // What is itself about to be freed needs no cleaning; only fields of survivors can be read
    // afterwards.
    if (o->destroyPending_) continue;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      for (const FieldInfo* f : c->class_->AllFields()) {
        FieldKind k = f->type.kind;
        if (k == FieldKind::ObjectRef || k == FieldKind::TransformRef || k == FieldKind::ComponentRef ||
            k == FieldKind::Event || k == FieldKind::List)
          ClearReference(f->address(*c), f->type);
      }
    }
  }
}

void Engine::CompactLists() {
  if (!listHoles_) return;
  for (int k = 0; k < kCallbackLists; ++k) {
    auto& list = lists_[k];
    // Survivors slide down over the holes in their old order and learn their new index: A, null,
    // B, null, C becomes A, B, C with slots 0, 1 and 2. Creation order, and so callback order, is
    // kept.
    std::size_t w = 0;
    for (std::size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[r]->slots_[k] = static_cast<std::uint32_t>(w);
      list[w++] = list[r];
    }
    list.resize(w);
  }
  listHoles_ = false;
}

Object* Engine::FindById(unsigned long long id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

namespace {
// Lists a parent before its children, in sibling order. When inactive objects are not wanted, an
// inactive one cuts off its whole subtree, as nothing below it can be active in the hierarchy.
void Collect(Object* o, bool includeInactive, std::vector<Object*>& out) {
  // Objects destroyed this frame are still found until the end of the frame.
  if (!includeInactive && !o->activeInHierarchy()) return;
  out.push_back(o);
  for (Object* c : o->children()) Collect(c, includeInactive, out);
}
}  // namespace

std::vector<Object*> Engine::AllObjects(bool includeInactive) const {
  std::vector<Object*> out;
  for (Object* r : active_->roots) Collect(r, includeInactive, out);
  for (Object* r : persistent_->roots) Collect(r, includeInactive, out);
  return out;
}

Object* Engine::Find(std::string_view name) const {
  // A slash selects lookup by path from a root; a plain name matches at any depth, taking the
  // first active object with the active scene searched before the persistent one.
  if (name.find('/') != std::string_view::npos) {
    Object* o = FindPath(name);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  for (Object* o : AllObjects(false))
    if (o->name() == name) return o;
  return nullptr;
}

Object* Engine::FindWithTag(std::string_view tag) const {
  for (Object* o : AllObjects(false))
    if (o->tag() == tag) return o;
  return nullptr;
}

std::vector<Object*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (Object* o : AllObjects(false))
    if (o->tag() == tag) out.push_back(o);
  return out;
}

Object* Engine::FindPath(std::string_view path) const {
  if (path.empty()) return nullptr;
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const Scene* s : {active_.get(), persistent_.get()}) {
    for (Object* r : s->roots) {
      // Roots may share a name, so a root under which the rest of the path is not found does not
      // end the search; the next one of that name is tried.
      if (r->name() != first) continue;
      Object* o = r;
      std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      // Takes one segment per turn: for "A/B/C", root A is matched above, then B is looked up in A
      // and C in B. The walk stops at the first segment without a match, and inactive objects are
      // found too.
      while (o && !rest.empty()) {
        std::size_t next = rest.find('/');
        o = o->FindChild(rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
      }
      if (o) return o;
    }
  }
  return nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneFactory factory) { scenes_[name] = std::move(factory); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

std::vector<std::string> Engine::SceneNames() const {
  std::vector<std::string> out;
  for (auto& [n, f] : scenes_) out.push_back(n);
  return out;
}

// Only notes the name, so the calling script's scene stays intact until the frame ends. A later
// call in the same frame replaces the request, and an empty name withdraws it.
void Engine::LoadScene(const std::string& name) { pendingLoad_ = name; }

bool Engine::LoadSceneNow(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    lastLoadError_ = "scene \"" + name + "\" is not registered";
    Log::Error(lastLoadError_);
    return false;
  }
  // The factory makes a fresh source for each load, which lives until DoLoad returns.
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
  // Preparation comes before the unload, so a source that reports an error leaves the current
  // scene as it was.
  std::string error = source.Prepare();
  if (!error.empty()) {
    lastLoadError_ = error;
    Log::Error(error);
    return false;
  }
  lastLoadError_.clear();
  UnloadScene(*active_);
  for (auto& s : services_) s->OnSceneLoading(name);
  // The Scene object is reused for each load, so pointers to it stay valid; the new handle is what
  // tells one load from the next.
  active_->name = name;
  active_->handle = nextSceneHandle_++;
  active_->roots.clear();
  building_ = true;
  source.Build(*this, *active_);
  // Lowered before the awake pass, so objects and components that Awake callbacks create are woken
  // at once instead of being held back.
  building_ = false;
  AwakeScene(*active_);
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
    Collect(r, true, order);
  }
  // The order is fixed beforehand, so objects created by these callbacks are not in it; they wake
  // through Attach. The tests pass over objects an earlier callback deactivated or destroyed, and
  // components it already woke.
  for (Object* o : order) {
    if (!o->activeInHierarchy_ || o->destroyPending_) continue;
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component& c = *o->components_[i];
      if (c.destroyed_ || c.awoken_) continue;
      c.live_ = true;
    c.RefreshRun();
      AwakeComponent(c);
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
  // Runs after the freeing, when the ids of the dead no longer resolve. Entries for objects that
  // live on, such as persistent ones, keep their time.
  std::erase_if(delayedDestroy_, [this](const DelayedDestroy& d) { return FindById(d.id) == nullptr; });
}

void Engine::UnloadAll() {
  for (auto& s : services_) s->OnUnloadAll();
  UnloadScene(*active_);
  // Unlike a scene load, this also destroys the objects marked to survive loads.
  UnloadScene(*persistent_);
  active_->name.clear();
  pendingLoad_.clear();
  delayedDestroy_.clear();
}

// ---------------------------------------------------------------- assets

Asset* Engine::AddAsset(std::unique_ptr<Asset> asset) {
  Asset* raw = asset.get();
  // Assets are keyed by type and name together, so two types may share a name. Adding a second
  // asset under the same key frees the first, and pointers to it must not be used after that.
  assets_[{raw->typeName(), raw->name()}] = std::move(asset);
  return raw;
}

Asset* Engine::FindAsset(std::string_view type, std::string_view name) const {
  auto it = assets_.find(std::pair<std::string, std::string>(type, name));
  return it == assets_.end() ? nullptr : it->second.get();
}

std::vector<Asset*> Engine::Assets() const {
  std::vector<Asset*> out;
  // The engine keeps ownership. The map's order makes the result sorted by type, then by name.
  for (auto& [k, a] : assets_) out.push_back(a.get());
  return out;
}

}  // namespace rt
