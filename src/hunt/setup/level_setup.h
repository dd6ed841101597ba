// The common rule of the hunting scenes' set-up: blocks keyed on a quarry's level key, each
// switching every creature on or off and optionally moving the player to a start point.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/runtime.h"

namespace hunt {

struct SetupBlock {
  std::string_view levelKey;       // the preference key tested (a keys:: constant)
  int value;                       // the level index it must hold
  std::vector<int> on;             // 1-based positions in the creature list made active
  rt::Transform* start = nullptr;  // the player's start point, or none
};

// Creature positions first..last (1-based, inclusive) plus any extra ones.
std::vector<int> Range(int first, int last, std::initializer_list<int> extra = {});

// Applies every block whose key holds its value, in order (so the last match decides);
// each sets every creature active or inactive and moves the player to its start point.
// No match changes nothing. Returns how many blocks matched.
int ApplySetupBlocks(const std::vector<rt::Object*>& creatures, const std::vector<SetupBlock>& blocks,
                     rt::Transform* player);

}  // namespace hunt
