// The plan's objects by parent and name: an open-addressed hash table of plan indices, which
// the reader fills and resolves paths through one name at a time.
#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/scene/detail/scene_plan.h"

namespace rt::scenefile {

class PathIndex {
 public:
  // The object named `name` under `parent` (-1: a root object), or -1.
  int Find(const std::vector<PlanObject>& objs, int parent, std::string_view name) const {
    if (slots_.empty()) return -1;
    for (std::size_t i = Hash(parent, name) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const int at = slots_[i];
      if (at < 0) return -1;
      if (objs[at].parent == parent && objs[at].name == name) return at;
    }
  }
  // Adds objs[self]; returns the object already there under its parent and name, or -1.
  int Insert(const std::vector<PlanObject>& objs, int self) {
    const PlanObject& o = objs[self];
    if (int at = Find(objs, o.parent, o.name); at >= 0) return at;
    if ((used_ + 1) * 2 > slots_.size()) Grow(objs);
    Place(objs, self);
    ++used_;
    return -1;
  }

 private:
  static std::size_t Hash(int parent, std::string_view name) {
    return std::hash<std::string_view>{}(name) ^ (static_cast<std::size_t>(parent + 1) * 0x9E3779B97F4A7C15ull);
  }
  void Place(const std::vector<PlanObject>& objs, int self) {
    std::size_t i = Hash(objs[self].parent, objs[self].name) & (slots_.size() - 1);
    while (slots_[i] >= 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = self;
  }
  void Grow(const std::vector<PlanObject>& objs) {
    std::vector<int> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(16, old.size() * 2), -1);
    for (int at : old)
      if (at >= 0) Place(objs, at);
  }
  std::vector<int> slots_;
  std::size_t used_ = 0;
};

}  // namespace rt::scenefile
