// RateUs: makes its object a button that opens the game's page in the app store.
#pragma once
#include "platform/core/runtime.h"

class RateUs : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<RateUs>& c);

  void OnEnable() override;  // adds a button when the object has none, and listens to it
  void OnDisable() override;
  // Opens "market://details?id=" and the application identifier.
  void OnCLick();

 private:
  int token_ = 0;
};
