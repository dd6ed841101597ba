// The in-memory preference store: a sorted map from key to value.
#include "platform/prefs/memory_prefs.h"

namespace rt {

std::vector<std::string> MemoryPrefStore::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  // Map order already gives the sorted keys the interface promises.
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

void MemoryPrefStore::DeleteKey(std::string_view key) {
  // Deleting a missing key does nothing.
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

const PrefValue* MemoryPrefStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

PrefValue& MemoryPrefStore::WriteSlot(std::string_view key) {
  auto it = values_.lower_bound(key);
  // On a miss, lower_bound has already found the insertion point, so it serves as the hint; the
  // new slot holds int 0 until the caller assigns it.
  if (it == values_.end() || it->first != key) it = values_.emplace_hint(it, std::string(key), PrefValue{});
  return it->second;
}

}  // namespace rt
