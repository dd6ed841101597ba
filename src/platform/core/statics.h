// The registry of the game's process-wide statics: each class that owns some registers them
// (name "GUI_Controller.gameover", type, process-start value), so tests can reset them and
// the scenario runner can read and set them by name.
#pragma once
#include <cmath>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Statics {
 public:
  using Value = std::variant<bool, int, float, double, std::string>;
  struct Entry {
    std::string name;
    void* address;
    Value initial;  // the process-start value (also gives the type)
    // The values the game's own code gives a number (all of them unless registered with a
    // range): what SetInRange takes.
    double low = -HUGE_VAL, high = HUGE_VAL;
  };

  template <class T>
  static bool Register(std::string name, T* address, double low = -HUGE_VAL, double high = HUGE_VAL) {
    Add(Entry{std::move(name), address, Value(*address), low, high});
    return true;
  }

  static const std::vector<Entry>& All();  // sorted by name
  static const Entry* Find(std::string_view name);
  // Current value as text ("true", "3", "1.5", the string itself); false when unknown.
  static bool Get(std::string_view name, std::string* out);
  static bool GetValue(std::string_view name, Value* out);
  // Sets from text, checked against the type; false with a message on a bad name or value.
  static bool Set(std::string_view name, std::string_view text, std::string* error);
  // As Set, and a number outside the static's range is refused too: for values from outside
  // the game (a recording's start), which the game itself must be able to have produced.
  static bool SetInRange(std::string_view name, std::string_view text, std::string* error);
  // Every static back to its process-start value, as in a fresh process.
  static void ResetAll();
  static const char* TypeName(const Entry& e);

 private:
  static void Add(Entry entry);
};

}  // namespace rt

// Registers a static member `Class::field` under "Class.field" (in the class's .cpp, after
// the member's definition).
#define DINO_STATIC(Class, field) \
  static const bool dino_static_##Class##_##field = ::rt::Statics::Register(#Class "." #field, &Class::field);
// The same for a number the game's code keeps within LOW to HIGH.
#define DINO_STATIC_IN(Class, field, low, high)     \
  static const bool dino_static_##Class##_##field = \
      ::rt::Statics::Register(#Class "." #field, &Class::field, (low), (high));
