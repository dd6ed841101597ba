// The mission table of the four quarries' level screens.
#include "progress/missions.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/prefs/prefs.h"
#include "progress/keys.h"

namespace progress {
namespace {

using keys::kBoar;
using keys::kRabbit;
using keys::kStag;
using keys::kWolf;

// Marks a row whose button leaves the other quarries' level keys alone. A default-made view is
// empty, which is what WriteMissionKeys tests before it writes -1.
constexpr std::string_view kNone;

// In button order; the hints are the game's own texts, possessives as they stand.
constexpr std::array<Mission, 32> kMissions{{
    {kStag, 1, 2, 40, "Hunt Two Stegosaurus's by sniper gun.", "Level6", keys::kWolfLevel, false},
    {kStag, 2, 2, 40, "Hunt Two Stegosaurus's by sniper gun.", "Level3", keys::kRabbitLevel},
    {kStag, 3, 2, 40, "Hunt Two Stegosaurus's by sniper gun.", "Level5", keys::kRabbitLevel},
    {kStag, 4, 3, 50, "Hunt Three Stegosaurus's by sniper gun.", "Level5", keys::kRabbitLevel},
    {kStag, 5, 4, 60, "Hunt Four Stegosaurus's by sniper gun.", "Level3", kNone},
    {kStag, 6, 4, 60, "Hunt Four Stegosaurus's by sniper gun.", "Level6", keys::kWolfLevel},
    {kStag, 7, 7, 100, "Hunt Seven Stegosaurus's by sniper gun.", "Level5", keys::kRabbitLevel},
    {kStag, 8, 7, 100, "Hunt Seven Stegosaurus's by sniper gun.", "Level3", kNone},
    {kRabbit, 1, 1, 40, "Hunt One Ankylosaurus by sniper gun.", "Level5", keys::kStagLevel},
    {kRabbit, 2, 3, 60, "Hunt Three Ankylosaurus by sniper gun.", "Level5", keys::kStagLevel},
    {kRabbit, 3, 2, 40, "Hunt Two Ankylosaurus by sniper gun.", "Level2", kNone},
    {kRabbit, 4, 4, 60, "Hunt Four Ankylosaurus by sniper gun.", "Level5", keys::kStagLevel},
    {kRabbit, 5, 4, 80, "Hunt Four Ankylosaurus by sniper gun.", "Level2", keys::kStagLevel},
    {kRabbit, 6, 6, 100, "Hunt Six Ankylosaurus by sniper gun.", "Level5", keys::kStagLevel},
    {kRabbit, 7, 7, 100, "Hunt Seven Ankylosaurus by sniper gun.", "Level5", keys::kStagLevel},
    {kRabbit, 8, 8, 120, "Hunt Eight Ankylosaurus by sniper gun.", "Level2", kNone},
    {kWolf, 1, 2, 40, "Hunt Two Velociraptor's by sniper gun.", "Level4", keys::kBoarLevel},
    {kWolf, 2, 3, 60, "Hunt Three Velociraptor's by sniper gun.", "Level4", keys::kBoarLevel},
    {kWolf, 3, 2, 40, "Hunt Two Velociraptor's by sniper gun.", "Level1", keys::kBoarLevel},
    {kWolf, 4, 3, 60, "Hunt Three Velociraptor's by sniper gun.", "Level1", keys::kBoarLevel},
    {kWolf, 5, 5, 80, "Hunt Five Velociraptor's by sniper gun.", "Level6", keys::kStagLevel},
    {kWolf, 6, 5, 80, "Hunt Five Velociraptor's by sniper gun.", "Level1", keys::kBoarLevel},
    {kWolf, 7, 6, 100, "Hunt Six Velociraptor's by sniper gun.", "Level6", keys::kStagLevel},
    {kWolf, 8, 7, 120, "Hunt Seven Velociraptor's by sniper gun.", "Level1", keys::kBoarLevel},
    {kBoar, 1, 1, 30, "Hunt One Spinosaurus by sniper gun.", "Level4", keys::kWolfLevel},
    {kBoar, 2, 2, 40, "Hunt Two Spinosaurus's by sniper gun.", "Level4", keys::kWolfLevel},
    {kBoar, 3, 2, 40, "Hunt Two Spinosaurus's by sniper gun.", "Level1", keys::kWolfLevel},
    {kBoar, 4, 4, 60, "Hunt Four Spinosaurus's by sniper gun.", "Level4", keys::kWolfLevel},
    {kBoar, 5, 4, 60, "Hunt Four Spinosaurus by sniper gun.", "Level1", keys::kWolfLevel},
    {kBoar, 6, 5, 80, "Hunt Five Spinosaurus by sniper gun.", "Level1", keys::kWolfLevel},
    {kBoar, 7, 6, 80, "Hunt Six Spinosaurus by sniper gun.", "Level1", keys::kWolfLevel},
    {kBoar, 8, 7, 120, "Hunt Seven Spinosaurus by sniper gun.", "Level4", keys::kWolfLevel},
}};

// Compares without regard to case, one byte at a time. The length test comes first so that b[i]
// stays in range, and it also rejects mere prefixes. The casts matter because tolower is undefined
// for a negative char, which a non-ASCII byte can be.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

// Scans the table for the pair. The result points into kMissions, which lasts as long as the
// program, so callers may keep it and must not delete it.
const Mission* FindMission(int code, int level) {
  for (const Mission& m : kMissions)
    if (m.quarry == code && m.level == level) return &m;
  return nullptr;
}

// Takes whole names only: "WOLF" gives 2, while "wolves" or "wolf " with a trailing space gives
// nullopt.
std::optional<int> QuarryFromName(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 8> kNames{{{"stag", kStag},
                                                                           {"rabbit", kRabbit},
                                                                           {"wolf", kWolf},
                                                                           {"boar", kBoar},
                                                                           {"Stegosaurus", kStag},
                                                                           {"Ankylosaurus", kRabbit},
                                                                           {"Velociraptor", kWolf},
                                                                           {"Spinosaurus", kBoar}}};
  for (const auto& [word, code] : kNames)
    if (SameWord(name, word)) return code;
  return std::nullopt;
}

// Checks the text in stages (colon, quarry, level) and stops at the first that fails. `error` is
// written only on failure, so callers must test the returned pointer and not the string.
const Mission* ParseMission(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> const Mission* {
    // `error` may be null when the caller does not want the reason.
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The split is at the first colon, so "wolf:5:2" leaves "5:2" as the number, which the level
  // check below rejects.
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos)
    return fail("a mission is QUARRY:LEVEL (like wolf:5 or Stegosaurus:1), got \"" + std::string(text) + "\"");
  const std::string_view name = text.substr(0, colon), number = text.substr(colon + 1);
  const auto quarry = QuarryFromName(name);
  if (!quarry)
    return fail("no quarry \"" + std::string(name) +
                "\": stag, rabbit, wolf or boar (Stegosaurus, Ankylosaurus, Velociraptor, Spinosaurus)");
  int level = 0;
  // from_chars takes explicit ends, which suits a view that need not be null-terminated, and it
  // skips no spaces and accepts no plus sign.
  const auto r = std::from_chars(number.data(), number.data() + number.size(), level);
  // The end pointer must reach the end of the text, or "5x" would pass as 5. "0", "9" and "-1"
  // parse but fall outside the range.
  if (number.empty() || r.ec != std::errc() || r.ptr != number.data() + number.size() || level < 1 ||
      level > keys::kLevelCount)
    return fail("the level is a number from 1 to 8, got \"" + std::string(number) + "\"");
  // Not null as long as the table keeps a row for each quarry and level; a missing row would
  // return null without a reason in `error`.
  return FindMission(*quarry, level);
}

// For wolf:5 this stores 4 in "vellevel" and -1 in "Staglevel". The completed counts and
// "SelectedAnimal" are not touched here.
void WriteMissionKeys(const Mission& m) {
  const auto quarry = keys::QuarryKeysFor(m.quarry);
  // A record with a code outside 0 … 3 writes nothing, not even its other key.
  if (!quarry) return;
  // The stored index is 0-based so that CompleteSelectedLevel can compare it with the cleared
  // count: level 5 stores 4, which matches once four levels are cleared.
  rt::Prefs::SetInt(quarry->level, m.level - 1);
  // This write comes second, so a row must not name its own quarry's key, or the level just stored
  // would be lost.
  if (!m.otherKey.empty()) rt::Prefs::SetInt(m.otherKey, -1);
}

}  // namespace progress
