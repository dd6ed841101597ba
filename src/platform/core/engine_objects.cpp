// Objects and their components: creation, activation, copies, destroys and the references they leave.
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/reflection.h"

namespace rt {

// Creates objects, takes their components through awake, enable, disable and destroy, and frees
// them. The engine owns objects by id and each object owns its components; parents, scenes and
// callback lists hold raw pointers. Destroy only marks and queues, and ProcessDestroys later runs
// the callbacks, clears references and frees, in that order. While building_ is set a hierarchy is
// put together without callbacks, and the live, awoken and destroyed flags then decide which
// callback a component is still due.
Object* Engine::NewObject(std::string name, Scene* scene, Object* parent) {
  auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object* raw = obj.get();
  raw->id_ = nextObjectId_++;
  objects_.emplace(raw->id_, std::move(obj));
  raw->scene_ = scene;
  if (parent) {
    raw->parent_ = parent;
    raw->transform_.parent_ = &parent->transform_;
    parent->children_.push_back(raw);
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    scene->roots.push_back(raw);
    raw->activeInHierarchy_ = true;
  }
  return raw;
}

Object* Engine::CreateObject(std::string name, Object* parent) {
  // The parent's scene wins over the active one, so a child made under a persistent object is
  // persistent too.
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
    // Each set bit puts the component in the list of that number: callbacks of 5 (binary 101)
    // joins lists 0 and 2. The slot remembers its index there, so that detaching needs no search.
    if (cls.callbacks & (1u << k)) {
      raw->slots_[k] = static_cast<std::uint32_t>(lists_[k].size());
      lists_[k].push_back(raw);
    }
  }
  // During a build or on an inactive object the component stays dormant until AwakeScene or
  // Activate reaches it.
  if (!building_ && object.activeInHierarchy_ && !object.destroyPending_) {
    // Set before AwakeComponent, which enables live components only.
    raw->live_ = true;
    raw->RefreshRun();
    AwakeComponent(*raw);
  }
  return raw;
}

void Engine::AwakeComponent(Component& c) {
  if (!c.awoken_) {
    // Set before the call, so that a nested activation from inside Awake cannot run it a second
    // time.
    c.awoken_ = true;
    c.Awake();
  }
  // Tested after Awake, because that callback may have changed these flags.
  if (c.live_ && c.enabled_ && !c.destroyed_) EnableComponent(c);
}

void Engine::EnableComponent(Component& c) {
  c.OnEnable();
  // Queued once at most: enabling again while the entry waits, or after the start has run, adds
  // nothing.
  if (!c.started_ && !c.startQueued_ && !c.destroyed_) {
    c.startQueued_ = true;
    startQueue_.push_back(&c);
  }
}

void Engine::DisableComponent(Component& c) { c.OnDisable(); }

// Leaves the running (its object deactivated or destroyed): its routines stop, and it gets
// its disable callback if it was enabled.
void Engine::RetireComponent(Component& c) {
  // A component already retired gets no second disable callback.
  if (!c.live_) return;
  c.live_ = false;
  c.RefreshRun();
  StopRoutines(c);
  // One that was never awoken had no enable callback, so it gets no disable callback either.
  if (c.awoken_ && c.enabled_) DisableComponent(c);
}

// Its destroy callback (if it was ever created); from here on it is only waiting to be freed.
void Engine::DestroyComponent(Component& c) {
  // The callback runs before destroyed_ is set and before the routine owner is released.
  if (c.awoken_) c.OnDestroy();
  c.destroyed_ = true;
  routines_.ReleaseOwner(c.routineOwner_);
  c.RefreshRun();
  c.object_->NoteComponentsChanged();
}

// Out of the start queue and the callback lists (the holes close at the end of the frame).
void Engine::DetachComponent(Component& c) {
  if (c.startQueued_) std::replace(startQueue_.begin(), startQueue_.end(), &c, static_cast<Component*>(nullptr));
  for (int k = 0; k < kCallbackLists; ++k)
    if (c.slots_[k] != ~0u) {
      // Nulled rather than erased, so that the indexes kept in the other components' slots stay
      // right until CompactLists.
      lists_[k][c.slots_[k]] = nullptr;
      c.slots_[k] = ~0u;
      listHoles_ = true;
    }
}

void Engine::Activate(Object& object) {
  // Parent first, then children, in order; each component: creation (first time), enable.
  object.activeInHierarchy_ = true;
  // Indexed, with the size read again each time round: a callback may attach components and make
  // the vector reallocate, which would break an iterator.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // A component attached by an earlier callback in this loop was already brought up by Attach,
    // since the object counts as active by then.
    if (c.destroyed_ || c.live_) continue;
    c.live_ = true;
    c.RefreshRun();
    if (!c.awoken_) AwakeComponent(c);
    else if (c.enabled_) EnableComponent(c);
    if (!object.activeInHierarchy_) return;  // a callback deactivated it again
  }
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    Object* child = object.children_[i];
    // A child switched off itself keeps its whole branch dormant, even under an active parent.
    if (child->activeSelf_ && !child->activeInHierarchy_ && !child->destroyPending_) Activate(*child);
  }
}

void Engine::Deactivate(Object& object) {
  // Lowered before the callbacks, so that code run from a disable callback already sees the object
  // as inactive.
  object.activeInHierarchy_ = false;
  for (std::size_t i = 0; i < object.components_.size(); ++i) RetireComponent(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) {
    Object* child = object.children_[i];
    // A child that is already inactive was retired earlier, so its branch is skipped.
    if (child->activeInHierarchy_) Deactivate(*child);
  }
}

void Engine::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  if (object->parent_) {
    Log::Warning("DontDestroyOnLoad only works for root objects: " + object->path());
    return;
  }
  // A second move would list the root twice.
  if (object->scene_ == persistent_.get()) return;
  if (building_) {
    // Moved after the load's creation callbacks, so they keep the file's order.
    if (std::find(survivorsOfBuild_.begin(), survivorsOfBuild_.end(), object) == survivorsOfBuild_.end())
      survivorsOfBuild_.push_back(object);
    return;
  }
  std::erase(object->scene_->roots, object);
  persistent_->roots.push_back(object);
  // The whole branch changes scene, not just the root, because CreateObject takes a new child's
  // scene from its parent.
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->scene_ = persistent_.get();
    for (Object* c : o->children_) stack.push_back(c);
  }
}

Object* Engine::Instantiate(const Object& original) {
  // No parent is passed, so the copy becomes a root of the active scene even when the original is
  // a child. It keeps the world position and rotation, but the local scale is copied as it stands.
  return Instantiate(original, original.transform().position(), original.transform().rotation());
}

Object* Engine::CloneTree(const Object& src, Object* parent, Scene* scene,
                          std::unordered_map<const Object*, Object*>& map) {
  Object* copy = NewObject(src.name_, scene, parent);
  // Pairs source and copy, so that references can be redirected once the whole tree exists.
  map[&src] = copy;
  copy->tag_ = src.tag_;
  copy->activeSelf_ = src.activeSelf_;
  copy->transform_.SetLocalPosition(src.transform_.localPosition());
  copy->transform_.SetLocalRotation(src.transform_.localRotation());
  copy->transform_.SetLocalScale(src.transform_.localScale());
  for (const auto& c : src.components_) {
    if (c->destroyed_) continue;
    const ClassInfo& cls = *c->class_;
    if (!cls.clone) {
      Log::Error("Instantiate: component " + cls.name + " on " + src.path() + " cannot be copied");
      continue;
    }
    // Instantiate has building_ set here, so this stores and lists the component without waking
    // it.
    Attach(*copy, cls.clone(*c), cls);
  }
  for (Object* child : src.children_)
    if (!child->destroyPending_) CloneTree(*child, copy, scene, map);
  return copy;
}

namespace {
// Points references that lead into the copied hierarchy at the copy's objects.
void RemapReference(void* field, const TypeDesc& t, const std::unordered_map<const Object*, Object*>& map) {
  // Null means the target lies outside the copied hierarchy; the reference is then left alone, and
  // copy and original share that target.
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
      // Recurses with the element's type, so lists within lists are covered too.
      for (std::size_t i = 0; i < n; ++i) RemapReference(t.listAt(field, i), *t.element, map);
      break;
    }
    default: break;
  }
}
}  // namespace

Object* Engine::Instantiate(const Object& original, Vector3 position, Quaternion rotation, Object* parent) {
  std::unordered_map<const Object*, Object*> map;
  // Restored afterwards instead of being set to false: a copy made during a scene build must leave
  // that build's callbacks held back.
  bool wasBuilding = building_;
  building_ = true;  // no callbacks until the whole copy exists and its references are remapped
  Object* copy = CloneTree(original, parent, parent ? parent->scene_ : active_.get(), map);
  building_ = wasBuilding;
  // World values, so they are applied once the copy hangs under its parent.
  copy->transform_.SetPosition(position);
  copy->transform_.SetRotation(rotation);
  // Runs over the finished map, because a reference may lead to an object that was copied after
  // its holder.
  for (auto& [src, dst] : map) {
    for (auto& c : dst->components_)
      for (const FieldInfo* f : c->class_->AllFields()) RemapReference(f->address(*c), f->type, map);
  }
  // Activation flags, then the creation callbacks, as for a loaded object.
  copy->activeInHierarchy_ = false;
  // NewObject gave each copy its parent's active flag. Activate skips children whose flag is
  // already up, so all are lowered first or their components would never wake.
  std::vector<Object*> stack{copy};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->activeInHierarchy_ = false;
    for (Object* c : o->children_) stack.push_back(c);
  }
  bool parentActive = parent ? parent->activeInHierarchy_ : true;
  // Within a build only the flags are worked out; the creation callbacks are left to the build's
  // own awake step.
  if (!building_ && parentActive && copy->activeSelf_) Activate(*copy);
  else if (building_) copy->UpdateActiveInHierarchy(parentActive);
  return copy;
}

void Engine::Destroy(Object* object, float delay) {
  if (!object || object->destroyPending_) return;
  if (delay > 0) {
    // Holds the id, not a pointer, since the object may be freed before its time comes. At time 12
    // a delay of 1.5 falls due at 13.5. The object is not marked yet, so a plain Destroy can still
    // take it sooner.
    delayedDestroy_.push_back({object->id_, time_ + delay});
    return;
  }
  // Marks the whole branch but queues only its top. Destroying a child afterwards then returns at
  // once.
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
    // The slack lets an entry fall due when rounding leaves the clock a hair short of its time.
    if (time_ + kClockSlack >= it->at) {
      // Null when the object was freed in the meantime; one already marked is queued elsewhere.
      // Either way the entry is dropped.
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
    // Holes can remain from a detach outside a destroy pass, so they are closed even when nothing
    // is to be destroyed.
    if (listHoles_) CompactLists();
    return;
  }
  // Components destroyed on their own.
  auto comps = std::move(pendingComponentDestroy_);
  // A moved-from vector has no guaranteed contents, so it is emptied before callbacks can queue
  // more.
  pendingComponentDestroy_.clear();
  for (Component* c : comps) {
    if (c->destroyed_) continue;
    // Retiring comes first, so that the disable callback precedes the destroy callback.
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
      while (!stack.empty()) {
        Object* x = stack.back();
        stack.pop_back();
        // A child destroyed before its parent in the same frame is reached twice, once by itself
        // and once from the parent; the component flags keep its callbacks from running again.
        for (auto& c : x->components_)
          if (!c->destroyed_) RetireComponent(*c);
        x->activeInHierarchy_ = false;
        for (Object* ch : x->children_) stack.push_back(ch);
      }
      // A second walk, so that the whole hierarchy has had its disable callbacks before the first
      // destroy callback runs. The stack takes parents before children, and the last child first.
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
  // Has to come before any freeing, because deciding whether a reference is dying reads flags from
  // its target.
  ClearDanglingReferences();
  for (Component* c : comps) {
    if (c->object_->destroyPending_) continue;  // freed with its object below
    auto& list = c->object_->components_;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  }
  DestroyBatch(batch);
  // Told once per pass, after the objects have been freed.
  for (auto& s : services_) s->OnObjectsDestroyed();
  CompactLists();
}

void Engine::DestroyBatch(std::vector<Object*>& roots) {
  // Unlink from the living parents and the scenes' root lists in one pass each, so that a
  // scene of many objects unloads in linear time.
  std::vector<Object*> parents;
  std::vector<Scene*> scenes;
  for (Object* o : roots) {
    if (o->parent_) {
      // A dying parent is left alone, since its child list goes with it.
      if (!o->parent_->destroyPending_) parents.push_back(o->parent_);
    } else if (o->scene_) {
      scenes.push_back(o->scene_);
    }
  }
  auto dying = [](Object* x) { return x->destroyPending_; };
  // Sorting brings duplicates together for unique, so a parent that loses 500 of 1000 children is
  // swept once, not 500 times.
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  for (Object* p : parents) std::erase_if(p->children_, dying);
  std::sort(scenes.begin(), scenes.end());
  scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
  for (Scene* sc : scenes) std::erase_if(sc->roots, dying);
  for (Object* o : roots) {
    if (o->parent_ && o->parent_->destroyPending_) continue;  // freed with its parent
    std::vector<Object*> stack{o};
    // Ids are collected before anything is erased, because the walk still reads the child lists of
    // objects that erasing would free.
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
// A component is freed with its object, so a dying object makes it dying as well.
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
      // The binding stays in place with a null target; the event's list does not get shorter.
      for (auto& b : static_cast<Event*>(field)->persistent)
        if (ObjectDying(b.target)) b.target = nullptr;
      break;
    case FieldKind::List: {
      std::size_t n = t.listSize(field);
      // Elements turn null where they stand, so the list keeps its length and its indexes.
      for (std::size_t i = 0; i < n; ++i) ClearReference(t.listAt(field, i), *t.element);
      break;
    }
    default: break;
  }
}
}  // namespace

void Engine::ClearDanglingReferences() {
  // References read as null once what they point at is destroyed, as scene-wired
  // references do in the game: nothing keeps a pointer to freed memory.
  for (auto& [id, o] : objects_) {
    // A dying holder is freed in this same pass, so its own fields need no clearing.
    if (o->destroyPending_) continue;
    for (auto& c : o->components_) {
      if (c->destroyed_) continue;
      // Reaches only the fields the class info lists; a pointer a component keeps elsewhere is not
      // cleared here.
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
    std::size_t w = 0;
    // Closes the gaps in place and keeps the order: A, null, B becomes A, B, and B's slot goes
    // from 2 to 1. The slots must follow, since DetachComponent indexes with them.
    for (std::size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[r]->slots_[k] = static_cast<std::uint32_t>(w);
      list[w++] = list[r];
    }
    list.resize(w);
  }
  listHoles_ = false;
}

}  // namespace rt
