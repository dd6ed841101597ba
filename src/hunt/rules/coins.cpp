// The cash mirror.
#include "hunt/rules/coins.h"

#include <climits>

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

int Coins::earning = 0;
DINO_STATIC_IN(Coins, earning, 0, INT_MAX)

void Coins::Reflect(rt::ClassBuilder<Coins>&) {}
DINO_COMPONENT(Coins)

void Coins::Start() {
  // A balance of 0 (missing, or spent to exactly 0) becomes the hunt's starting balance; the mirror
  // itself catches up in the next frame.
  int stored = rt::Prefs::GetInt(keys::kEarnings);
  if (stored == 0) rt::Prefs::SetInt(keys::kEarnings, keys::kHuntStartBalance);
  else earning = stored;
}

void Coins::Update() { earning = rt::Prefs::GetInt(keys::kEarnings); }
