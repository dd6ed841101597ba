// Level completion and level opening, over the quarry keys in the preference store.
#include "progress/level_progress.h"

#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/saturating.h"

namespace progress {

bool CompleteSelectedLevel() {
  const auto quarry = keys::QuarryKeysFor(rt::Prefs::GetInt(keys::kSelectedAnimal));
  if (!quarry) return false;
  const int level = rt::Prefs::GetInt(quarry->level);
  const int completed = rt::Prefs::GetInt(quarry->completed);
  // Only finishing the highest open level counts; -1 never equals a count.
  if (level != completed) return false;
  // A count already at the int's limit stays there rather than wrapping to a negative one.
  const int next = SaturatingAdd(completed, 1);
  if (next == completed) return false;
  rt::Prefs::SetInt(quarry->completed, next);
  return true;
}

bool IsLevelOpenWith(int completed, int number) {
  if (number < 1 || number > keys::kLevelCount) return false;
  return number == 1 || completed >= number - 1;
}

bool IsLevelOpen(int quarryCode, int number) {
  const auto quarry = keys::QuarryKeysFor(quarryCode);
  return IsLevelOpenWith(quarry ? rt::Prefs::GetInt(quarry->completed) : 0, number);
}

}  // namespace progress
