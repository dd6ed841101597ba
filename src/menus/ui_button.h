// A button that fires its event, then hides some objects and shows others.
#pragma once
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class UIButton : public rt::Behaviour {
 public:
  bool ManualCall = false;  // true: nothing listens to the press; OnCLick is called from outside
  std::vector<rt::Object*> ObjectToEnable;
  std::vector<rt::Object*> ObjectToDisable;
  rt::Event OnClickEvent;

  // The button on this object, or nullptr.
  rt::Button* button() const { return GetComponent<rt::Button>(); }
  void OnEnable() override;
  void OnDisable() override;
  // Raises OnClickEvent, hides ObjectToDisable, then shows ObjectToEnable (so an object in both
  // ends shown).
  void OnCLick();

  static void Reflect(rt::ClassBuilder<UIButton>& c);

 private:
  int token_ = 0;
};
