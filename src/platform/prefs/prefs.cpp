// Typed reads and writes shared by every store, and the rt::Prefs facade.
#include "platform/prefs/prefs.h"

#include "platform/prefs/memory_prefs.h"

namespace rt {

int PrefStore::GetInt(std::string_view key, int defaultValue) const {
  const PrefValue* value = Find(key);
  const int* held = value ? std::get_if<int>(value) : nullptr;
  return held ? *held : defaultValue;
}

std::string PrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const PrefValue* value = Find(key);
  const std::string* held = value ? std::get_if<std::string>(value) : nullptr;
  return held ? *held : std::string(defaultValue);
}

void PrefStore::SetInt(std::string_view key, int value) { WriteSlot(key) = value; }

void PrefStore::SetString(std::string_view key, std::string_view value) {
  PrefValue& slot = WriteSlot(key);
  // Reuse the held string's buffer when the key already holds a string.
  if (auto* held = std::get_if<std::string>(&slot)) {
    held->assign(value);
  } else {
    slot.emplace<std::string>(value);
  }
}

std::optional<PrefValue> PrefStore::Peek(std::string_view key) const {
  const PrefValue* value = Find(key);
  if (!value) return std::nullopt;
  return *value;
}

namespace {
PrefStore* g_current = nullptr;

// The store that serves while none is set. Not a missing service answering neutral values:
// code that writes a value and reads it back (progress, the audio volumes, any run without a
// data folder) must still work, and it says nothing, since it is a store like any other.
PrefStore& Fallback() {
  static MemoryPrefStore store;
  return store;
}
}  // namespace

void Prefs::SetStore(PrefStore* store) { g_current = store; }
PrefStore& Prefs::Store() { return g_current ? *g_current : Fallback(); }

int Prefs::GetInt(std::string_view key) { return Store().GetInt(key); }
int Prefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void Prefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
std::string Prefs::GetString(std::string_view key) { return Store().GetString(key); }
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void Prefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool Prefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void Prefs::Flush() { Store().Flush(); }
void Prefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }

}  // namespace rt
