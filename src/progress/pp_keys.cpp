// PPKeys' values, taken from the key list so the two can never disagree.
#include "progress/pp_keys.h"

#include "progress/keys.h"

// Constant-initialised, so they hold their values before any other static initialiser runs.
const std::string_view PPKeys::CashKey = keys::kEarnings;
const std::string_view PPKeys::GunsLockKey = keys::kGunsLock;
const std::string_view PPKeys::CurrentGunKey = keys::kCurrentGun;
const std::string_view PPKeys::CoinsKey = keys::kCoins;
