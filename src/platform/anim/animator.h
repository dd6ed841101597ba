// The animator: named bool parameters that game code sets (the reward box's "Open" and
// "Close"); raising one cross-fades a clip of the same name on the object's clip player.
#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace rt {

class Animator : public Behaviour {
 public:
  float transition = 0.25f;  // scene: cross-fade seconds of a clip started by a parameter

  static void Reflect(ClassBuilder<Animator>& c);

  // Sets the parameter (made on first use); turning it on plays the clip of that name on the
  // clip player of this object, when its model has one.
  void SetBool(const std::string& name, bool value);
  // False for a parameter never set.
  bool GetBool(std::string_view name) const;
  const std::map<std::string, bool, std::less<>>& bools() const { return bools_; }

 private:
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace rt
