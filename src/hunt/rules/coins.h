// The cash mirror: keeps Coins.earning equal to the stored balance, and gives a fresh
// install its starting cash.
#pragma once
#include "platform/core/runtime.h"

class Coins : public rt::Behaviour {
 public:
  // The balance as last read from "Earnings"; the result pay adds to it.
  static int earning;

  void Start() override;
  void Update() override;

  static void Reflect(rt::ClassBuilder<Coins>& c);
};
