// Finding objects in the loaded scenes: by name, tag, path and id, and every object in order.
#include "platform/core/engine.h"

namespace rt {

// Resolves objects through the id table or by walking the scene trees. Find without a slash and
// the tag searches scan the flat list AllObjects builds, active scene first, while FindPath goes
// down from a root one name at a time. A miss gives null or an empty list.
Object* Engine::FindById(unsigned long long id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second.get();
}

void Engine::CollectTree(Object* o, bool includeInactive, std::vector<Object*>& out) {
  // Objects destroyed this frame are still found until the end of the frame.
  if (!includeInactive && !o->activeInHierarchy()) return;
  // Parent before children, siblings in list order. When inactive objects are left out, one of
  // them ends the walk for its whole branch.
  out.push_back(o);
  for (Object* c : o->children()) CollectTree(c, includeInactive, out);
}

std::vector<Object*> Engine::AllObjects(bool includeInactive) const {
  std::vector<Object*> out;
  for (Object* r : active_->roots) CollectTree(r, includeInactive, out);
  for (Object* r : persistent_->roots) CollectTree(r, includeInactive, out);
  return out;
}

Object* Engine::Find(std::string_view name) const {
  if (name.find('/') != std::string_view::npos) {
    Object* o = FindPath(name);
    // FindPath accepts inactive objects, so its result is filtered here; an inactive hit gives
    // null, with no search for another match.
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
      if (r->name() != first) continue;
      Object* o = r;
      // For "Canvas/PausePanel/ResumeButton", rest starts as "PausePanel/ResumeButton", becomes
      // "ResumeButton", then empty, which ends the loop on the button.
      std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      while (o && !rest.empty()) {
        std::size_t next = rest.find('/');
        o = o->FindChild(rest.substr(0, next));
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
      }
      // A failed descent is not final: a later root of the same name is tried next.
      if (o) return o;
    }
  }
  return nullptr;
}

}  // namespace rt
