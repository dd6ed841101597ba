// The hunt's rebindable keys: which key (or mouse button) fires, raises the scope and reloads.
// Each is stored under its own preference key; two actions never share a key. Esc is the back
// key of every screen (it pauses the hunt, rt::BackKey) and binds nothing.
#pragma once
#include <string>

#include "platform/input/input.h"

class KeyBindings {
 public:
  enum class Action { Fire, Scope, Reload, Count };
  static constexpr int kActionCount = static_cast<int>(Action::Count);

  static const char* Name(Action action);     // "fire", "scope", "reload"
  static const char* Caption(Action action);  // "FIRE", "SCOPE", "RELOAD"
  static rt::Key Standard(Action action);     // Mouse0, Mouse1, R
  // The action's stored key; the standard one when none is stored or the stored text names no
  // key a keyboard or mouse has.
  static rt::Key KeyOf(Action action);
  // Binds `key` to the action; an action that had it takes this action's old key (a swap).
  // False, binding nothing, for Key::None, Esc and the pad's keys (the pad has its own buttons).
  static bool Bind(Action action, rt::Key key);
  static void ResetAll();  // every action back to its standard key
};
