// The hunt's rebindable keys, kept in the preference store.
#include "hunt/controls/key_bindings.h"

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

namespace {
// Keeps each action's key as text in the preferences, with a fixed table supplying its preference
// name, caption and standard key. Reads go through KeyOf, which replaces unusable text with the
// standard key, so callers need no check of their own.
struct ActionInfo {
  const char* name;
  const char* caption;
  rt::Key standard;
};
// Rows must follow the order of the Action enum, since Info indexes by its value.
constexpr ActionInfo kActions[] = {
    {"fire", "FIRE", rt::Key::Mouse0},
    {"scope", "SCOPE", rt::Key::Mouse1},
    {"reload", "RELOAD", rt::Key::R},
};
// Checks the number of rows, not their order.
static_assert(std::size(kActions) == KeyBindings::kActionCount);

const ActionInfo& Info(KeyBindings::Action a) { return kActions[static_cast<int>(a)]; }
std::string PrefKey(KeyBindings::Action a) { return std::string(keys::kKeyBindingPrefix) + Info(a).name; }
bool Bindable(rt::Key k) {
  return k != rt::Key::None && k != rt::Key::Escape && k < rt::Key::Count && !rt::IsPadKey(k);
}
}  // namespace

const char* KeyBindings::Name(Action action) { return Info(action).name; }
const char* KeyBindings::Caption(Action action) { return Info(action).caption; }
rt::Key KeyBindings::Standard(Action action) { return Info(action).standard; }

rt::Key KeyBindings::KeyOf(Action action) {
  const std::string stored = rt::Prefs::GetString(PrefKey(action));
  rt::Key key = rt::Key::None;
  if (stored.empty() || !rt::KeyFromName(stored, &key) || !Bindable(key)) return Standard(action);
  return key;
}

bool KeyBindings::Bind(Action action, rt::Key key) {
  if (!Bindable(key)) return false;
  // Read before any write, as the swap hands this key on.
  const rt::Key old = KeyOf(action);
  for (int i = 0; i < kActionCount; ++i) {
    const auto other = static_cast<Action>(i);
    // With the standard keys, binding Fire to Mouse1 stores Mouse0 for Scope.
    if (other != action && KeyOf(other) == key) rt::Prefs::SetString(PrefKey(other), rt::KeyName(old));
  }
  rt::Prefs::SetString(PrefKey(action), rt::KeyName(key));
  return true;
}

void KeyBindings::ResetAll() {
  for (int i = 0; i < kActionCount; ++i) {
    const auto a = static_cast<Action>(i);
    // Writes the standard keys out instead of clearing the entries.
    rt::Prefs::SetString(PrefKey(a), rt::KeyName(Standard(a)));
  }
}
