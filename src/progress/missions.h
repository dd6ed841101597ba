// The missions of the level buttons: for each quarry and level, the kills, the time, the hint,
// the hunting scene and the other quarry's level key that the button clears. The level
// screens of the menus and `dinoscope --mission` start hunts from this one table.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace progress {

struct Mission {
  int quarry = 0;             // keys::Quarry code: 0 stag, 1 rabbit, 2 wolf, 3 boar
  int level = 1;              // the button's number, 1 … 8; its level key gets level - 1
  int kills = 0;              // VuvureCounter.totalanimals
  int seconds = 0;            // GUI_Controller.time_Limit
  std::string_view hint;      // GUI_Controller.hint, as the player reads it
  std::string_view scene;     // the hunting scene the button loads
  std::string_view otherKey;  // the level key set to -1 ("" for none)
  bool indicator = true;      // the button starts the small activity indicator
};

// The longest time limit a mission may have, in seconds (the table's longest is 120 s): the
// hunt's time limit is never above it.
inline constexpr int kMaxMissionSeconds = 3600;

// The mission of `level` (1 … 8) of quarry `code` (0 … 3); nullptr for any other pair.
const Mission* FindMission(int code, int level);

// A quarry's code from its name in code ("stag", "rabbit", "wolf", "boar") or as the player
// knows it ("Stegosaurus", "Ankylosaurus", "Velociraptor", "Spinosaurus"), in any case.
std::optional<int> QuarryFromName(std::string_view name);

// Parses "QUARRY:LEVEL" ("wolf:5", "Stegosaurus:1"). Null with the reason on a bad text.
const Mission* ParseMission(std::string_view text, std::string* error);

// Writes the level keys as the mission's level button does: level - 1 into the quarry's level
// key and -1 into the other key it names. The mission record (statics of the hunt) is the
// caller's.
void WriteMissionKeys(const Mission& mission);

}  // namespace progress
