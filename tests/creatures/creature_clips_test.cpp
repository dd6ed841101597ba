// Every clip a creature controller plays is in the model its creatures wear, and those clips
// move the parts they should: legs in a walk or run, the head or jaw in a bite, the body in a
// death that holds. The clips a controller plays are read from its source (its own literals
// and the shared helpers it calls), so a new clip name in the code fails here until its
// model has it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/anim/model.h"

namespace {

const std::string kCreatures = DINO_SOURCE_DIR "/src/creatures/";
const std::string kModels = DINO_SOURCE_DIR "/assets/models/";

// Every clip name the creatures may play.
const std::set<std::string> kClipNames = {"idle",
                                          "walk",
                                          "run",
                                          "swing",
                                          "swing2",
                                          "bite",
                                          "die",
                                          "death",
                                          "Run",
                                          "idle4Legs",
                                          "2LegsBiteAttack",
                                          "4LegsDeath",
                                          "clawsAttackCombo"};

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The source without its comments (a clip named in a comment is not played).
std::string Code(const std::string& path) {
  static const std::regex comment("//[^\n]*");
  return std::regex_replace(ReadText(path), comment, "");
}

// The clip names among the string literals of `code` (and whatever is handed to Play or
// CrossFade), leaving out the names of reflected
// fields and handlers (the lion's field "death" is not its clip "death").
std::set<std::string> ClipLiterals(const std::string& code) {
  static const std::regex literal(R"re(("[^"\\\n]*"))re");
  static const std::regex reflected(R"re(c\.\w+\(\s*$)re");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator(); ++it) {
    const std::string text = it->str().substr(1, it->str().size() - 2);
    const std::string before = code.substr(0, static_cast<std::size_t>(it->position()));
    // Any name handed straight to a clip player counts, known or not.
    static const std::regex played(R"re((Play|CrossFade)\(\s*$)re");
    const bool toPlayer = std::regex_search(before.substr(before.size() > 20 ? before.size() - 20 : 0), played);
    if (!kClipNames.count(text) && !toPlayer) continue;
    if (std::regex_search(before.substr(before.size() > 40 ? before.size() - 40 : 0), reflected)) continue;
    found.insert(text);
  }
  return found;
}

// The clips that a call of a shared helper plays beyond what its caller passes: its defaults.
struct Helper {
  const char* call;  // as it appears in a controller's code
  const char* file;  // where the helper's default lives (checked to name the clip)
  std::vector<std::string> clips;
};
const Helper kHelpers[] = {
    {"HitZoneDeath(", "creature_death.cpp", {"die"}},
    {"FleeLegs(", "leg.h", {"run", "swing"}},
    {"PlayerLeg(", "predator.cpp", {"run"}},
    {"WalkerFrame(", "walker.h", {"die"}},
};

// The clips of the named clip constants of leg.h (kRunClip and its kin) that `code` uses.
std::set<std::string> ConstantClips(const std::string& code) {
  static const std::regex constant(R"re(const rt::ClipName (k\w+Clip)\{"([^"]+)"\})re");
  const std::string leg = ReadText(kCreatures + "leg.h");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(leg.begin(), leg.end(), constant); it != std::sregex_iterator(); ++it)
    if (code.find((*it)[1].str()) != std::string::npos) found.insert((*it)[2].str());
  return found;
}

// A name death without a style of its own plays NameDeathStyle's default clip.
bool NameDeathWithDefaultStyle(const std::string& code) {
  static const std::regex call(R"re(NameDeath\(([^;{}]*)\))re");
  for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it)
    if (std::count((*it)[1].first, (*it)[1].second, ',') == 5) return true;  // six arguments: no style
  return false;
}

// What a piece of code plays itself: its literals, the constants it names, a name death's default.
std::set<std::string> ClipsIn(const std::string& code) {
  std::set<std::string> clips = ClipLiterals(code);
  for (const std::string& c : ConstantClips(code)) clips.insert(c);
  if (NameDeathWithDefaultStyle(code)) clips.insert("die");
  return clips;
}

// What the controller plays: its own code's clips and the defaults of the helpers it calls.
std::set<std::string> ClipsPlayedBy(const std::string& file) {
  const std::string code = Code(kCreatures + file + ".cpp") + Code(kCreatures + file + ".h");
  std::set<std::string> clips = ClipsIn(code);
  for (const Helper& h : kHelpers)
    if (code.find(h.call) != std::string::npos) clips.insert(h.clips.begin(), h.clips.end());
  return clips;
}

struct Row {
  const char* controller;
  const char* file;  // src/creatures/<file>.cpp
  std::vector<const char*> models;
  std::set<std::string> clips;  // what it plays, as the creatures' rules give them
};

const std::vector<Row>& Table() {
  static const std::vector<Row> rows = {
      {"Stag_Controller",
       "stag_controller",
       {"StagStegosaurus", "Stegosaurus"},
       {"idle", "walk", "run", "swing", "die"}},
      {"Stag_Controller_Snow",
       "stag_controller_snow",
       {"StagStegosaurus", "Stegosaurus"},
       {"idle", "walk", "run", "swing", "die"}},
      {"StagController_Walking",
       "stag_controller_walking",
       {"StagStegosaurus", "Stegosaurus"},
       {"idle", "walk", "swing", "die"}},
      {"StagHeadShoot_Controller",
       "stag_head_shoot_controller",
       {"StagStegosaurus", "Stegosaurus"},
       {"idle", "walk", "swing", "die"}},
      {"Rabbit_Controller", "rabbit_controller", {"Ankylosaurus"}, {"run", "die"}},
      {"Rabbit_ControllerNew", "rabbit_controller_new", {"Ankylosaurus"}, {"run", "idle", "swing2", "die"}},
      {"Rabbit_Idle", "rabbit_idle", {"Ankylosaurus"}, {"idle", "die"}},
      {"Wolf_Controller", "wolf_controller", {"Velociraptor"}, {"idle", "walk", "run", "bite", "die"}},
      {"Wolf_Controller_New", "wolf_controller_new", {"Velociraptor"}, {"idle", "walk", "die"}},
      {"Wolf_Idle", "wolf_idle", {"Velociraptor"}, {"idle", "run", "bite", "die"}},
      {"BoarController_Walk", "boar_controller_walk", {"Spinosaurus"}, {"walk", "idle", "bite", "die"}},
      {"BoarController_Idle", "boar_controller_idle", {"Spinosaurus"}, {"bite", "die"}},
      {"Bear_Controller_Snow",
       "bear_controller_snow",
       {"Tyrannosaurus", "VelociraptorSnow"},
       {"walk", "idle4Legs", "run", "2LegsBiteAttack", "4LegsDeath"}},
      {"BearEnemy", "bear_enemy", {"Tyrannosaurus"}, {"walk", "Run", "2LegsBiteAttack", "die"}},
      {"BearEnemy1", "bear_enemy1", {"Tyrannosaurus"}, {"walk", "run", "2LegsBiteAttack", "4LegsDeath"}},
      {"LionController", "lion_controller", {"Allosaurus"}, {"walk", "idle", "run", "clawsAttackCombo", "death"}},
  };
  return rows;
}

std::string Join(const std::set<std::string>& s) {
  std::string out;
  for (const std::string& x : s) out += (out.empty() ? "" : " ") + x;
  return out;
}

rt::Model Load(const std::string& name) {
  rt::Model m;
  std::string error;
  EXPECT_TRUE(rt::LoadModelFile(kModels + name + ".json", m, &error)) << error;
  return m;
}

TEST(CreatureClips, EveryControllerHasARowAndItsHelpersDefaultsAreWhereTheTestLooks) {
  // A controller added to src/creatures without a model in the table fails here.
  static const std::regex component(R"re(DINO_COMPONENT\((\w+)\))re");
  std::set<std::string> controllers;
  for (const auto& entry : std::filesystem::directory_iterator(kCreatures)) {
    if (entry.path().extension() != ".cpp") continue;
    const std::string code = ReadText(entry.path().string());
    for (auto it = std::sregex_iterator(code.begin(), code.end(), component); it != std::sregex_iterator(); ++it)
      controllers.insert((*it)[1].str());
  }
  std::set<std::string> listed;
  for (const Row& r : Table()) listed.insert(r.controller);
  EXPECT_EQ(Join(controllers), Join(listed));
  for (const Helper& h : kHelpers) {
    const std::set<std::string> own = ClipsIn(Code(kCreatures + h.file));
    for (const std::string& clip : h.clips)
      EXPECT_TRUE(own.count(clip)) << h.call << " should play " << clip << " by default (" << h.file << ")";
  }
}

TEST(CreatureClips, EachControllerPlaysItsClipsAndItsModelsHaveEveryOne) {
  for (const Row& r : Table()) {
    SCOPED_TRACE(r.controller);
    const std::set<std::string> played = ClipsPlayedBy(r.file);
    EXPECT_EQ(Join(played), Join(r.clips)) << "the clips that " << r.file << ".cpp plays";
    for (const char* name : r.models) {
      const rt::Model m = Load(name);
      for (const std::string& clip : played)
        EXPECT_NE(m.FindClip(clip), nullptr) << name << " has no clip \"" << clip << "\"";
    }
  }
}

// Whether `clip` turns or moves part `name` at some moment away from its first key.
bool Moves(const rt::Model& m, const rt::AnimClip& clip, const std::string& name) {
  const int part = m.PartIndex(name);
  for (const rt::ClipTrack& t : clip.tracks) {
    if (t.part != part || t.keys.empty()) continue;
    const rt::PartPose first = t.Sample(0);
    for (int i = 1; i <= 16; ++i) {
      const rt::PartPose p = t.Sample(clip.length * static_cast<float>(i) / 16);
      if ((p.position - first.position).magnitude() > 0.02f || rt::Quaternion::Angle(p.rotation, first.rotation) > 4)
        return true;
    }
  }
  return false;
}

TEST(CreatureClips, ClipsMoveTheirPartsAndDeathsHold) {
  // Per kind of clip, the parts of which at least `atLeast` must move.
  struct Kind {
    std::set<std::string> clips;
    std::vector<std::string> parts;
    int atLeast;
  };
  const Kind kinds[] = {
      {{"walk", "run", "Run"}, {"LegFL", "LegFR", "LegBL", "LegBR", "LegL", "LegR"}, 2},
      {{"idle", "idle4Legs", "swing", "swing2"}, {"Head", "Neck", "Tail"}, 1},
      {{"bite", "2LegsBiteAttack", "clawsAttackCombo"}, {"Head", "Jaw", "Neck", "ArmL", "ArmR"}, 1},
      {{"die", "death", "4LegsDeath"}, {"Body"}, 1},
  };
  for (const char* name : {"Stegosaurus", "StagStegosaurus", "Ankylosaurus", "Velociraptor", "VelociraptorSnow",
                           "Spinosaurus", "Tyrannosaurus", "Allosaurus"}) {
    const rt::Model m = Load(name);
    for (const rt::AnimClip& clip : m.clips) {
      SCOPED_TRACE(std::string(name) + " " + clip.name);
      for (const Kind& k : kinds) {
        if (!k.clips.count(clip.name)) continue;
        int moving = 0;
        for (const std::string& p : k.parts) moving += m.PartIndex(p) >= 0 && Moves(m, clip, p) ? 1 : 0;
        EXPECT_GE(moving, k.atLeast);
      }
      if (clip.name == "die" || clip.name == "death" || clip.name == "4LegsDeath") {
        // A death plays once and lies still on its side: the body ends tipped well over.
        EXPECT_FALSE(clip.loop);
        const int body = m.PartIndex("Body");
        for (const rt::ClipTrack& t : clip.tracks) {
          if (t.part != body) continue;
          EXPECT_GT(rt::Quaternion::Angle(t.Sample(clip.length).rotation,
                                          m.parts[static_cast<std::size_t>(body)].rest.rotation),
                    45);
        }
      }
    }
  }
}

}  // namespace
