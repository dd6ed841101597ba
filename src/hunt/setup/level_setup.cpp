// The common rule of the hunting scenes' set-up.
#include "hunt/setup/level_setup.h"

#include <algorithm>

#include "platform/prefs/prefs.h"

namespace hunt {

// Turns level rows into active creatures and a player position: Range builds the position lists,
// and ApplySetupBlocks compares each row's key with the stored preference and applies the matches.
// Range(1, 3, {6, 8}) gives 1, 2, 3, 6, 8; a first above last gives only the extras.
std::vector<int> Range(int first, int last, std::initializer_list<int> extra) {
  std::vector<int> out;
  for (int i = first; i <= last; ++i) out.push_back(i);
  out.insert(out.end(), extra.begin(), extra.end());
  return out;
}

int ApplySetupBlocks(const std::vector<rt::Object*>& creatures, const std::vector<SetupBlock>& blocks,
                     rt::Transform* player) {
  int matched = 0;
  for (const SetupBlock& b : blocks) {
    if (rt::Prefs::GetInt(b.levelKey) != b.value) continue;
    ++matched;
    for (std::size_t i = 0; i < creatures.size(); ++i) {
      // Index 0 is position 1. A null creature is skipped but still uses up its position, so later
      // ones keep their numbers.
      bool on = std::find(b.on.begin(), b.on.end(), static_cast<int>(i) + 1) != b.on.end();
      if (creatures[i]) creatures[i]->SetActive(on);
    }
    if (b.start && player) {
      player->SetPosition(b.start->position());
      player->SetRotation(b.start->rotation());
    }
  }
  return matched;
}

}  // namespace hunt
