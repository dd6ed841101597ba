// A notice for the player over every screen at start, and again when it changes: why this run's
// progress is not saved, or that the save file was written again after it vanished. The game
// host describes it from the preference store; the screen's renderer shows it in a banner.
#pragma once
#include <string>

#include "platform/look/look_source.h"

namespace rt {

struct NoticeLook {
  std::string text;  // "" shows nothing
};

}  // namespace rt
