// PPKeys: the static holder of four key names used by the shop and the wheel.
#pragma once
#include <string_view>

class PPKeys {
 public:
  static const std::string_view CashKey;        // "Earnings"
  static const std::string_view GunsLockKey;    // "kjfaehfea", unused
  static const std::string_view CurrentGunKey;  // "asdbasd", unused
  static const std::string_view CoinsKey;       // "Coins"
};
