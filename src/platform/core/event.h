// Events without arguments (button presses): listeners added at run time plus persistent
// bindings from scene files, each naming a target object, a component, a handler and one
// argument.
#pragma once
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

class Object;

// The one argument of a bound handler: none, int, float, string or bool.
using HandlerArg = std::variant<std::monostate, int, float, std::string, bool>;

struct EventBinding {
  Object* target = nullptr;  // read as null once the target is destroyed
  std::string component;     // class name on the target
  std::string method;        // handler name
  HandlerArg arg;
};

class Event {
 public:
  using Listener = std::function<void()>;
  // Returns a token for RemoveListener.
  int AddListener(Listener listener);
  void RemoveListener(int token);
  void RemoveAllListeners() { listeners_.clear(); }
  // Calls the persistent bindings in order, then the run-time listeners in order.
  void Invoke() const;
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  std::vector<EventBinding> persistent;

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextToken_ = 1;
};

// An event with arguments, for the game's static events (a reward: item, amount).
template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  int Add(Listener listener) {
    listeners_.emplace_back(next_, std::move(listener));
    return next_++;
  }
  void Remove(int token) {
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  }
  void Clear() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }
  int count() const { return static_cast<int>(listeners_.size()); }
  // Calls every listener present when the call starts; one removed meanwhile is skipped.
  void Invoke(Args... args) const {
    auto snapshot = listeners_;
    for (auto& [token, fn] : snapshot) {
      bool present = false;
      for (auto& l : listeners_) present = present || l.first == token;
      if (present) fn(args...);
    }
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int next_ = 1;
};

}  // namespace rt
