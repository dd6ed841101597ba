// The six hunting scenes' set-up components: the common rule and the cases that matter.
#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/prefs.h"

namespace {

// A scene with one set-up component whose every field points at an object named after the
// field; start points sit at distinct places so the player's position tells which one won.
class SetupScene {
 public:
  explicit SetupScene(const std::string& component) {
    rt::Log::SetEcho(false);
    rt::Prefs::SetStore(&store);
    engine.RegisterScene("S", [this, component] {
      return std::make_unique<rt::FunctionSceneSource>([this, component](rt::Engine& e, rt::Scene&) {
        const rt::ClassInfo* cls = rt::ClassRegistry::Find(component);
        ASSERT_NE(cls, nullptr);
        rt::Component* c = e.CreateObject("Setup")->AddComponent(*cls);
        float x = 1;
        for (const rt::FieldInfo* f : cls->AllFields()) {
          rt::Object* o = e.CreateObject(f->name);
          o->transform().SetPosition({x, 0, 0});
          x += 1;
          if (f->type.kind == rt::FieldKind::ObjectRef) *static_cast<rt::Object**>(f->address(*c)) = o;
          else *static_cast<rt::Transform**>(f->address(*c)) = &o->transform();
          if (f->type.kind == rt::FieldKind::ObjectRef) creatures.push_back(f->name);
        }
      });
    });
  }
  ~SetupScene() { rt::Prefs::SetStore(nullptr); }

  void Run() {
    ASSERT_TRUE(engine.LoadSceneNow("S"));
    engine.Frame(1.0f / 60);
  }
  std::set<std::string> Active() {
    std::set<std::string> on;
    for (const auto& n : creatures)
      if (engine.FindPath(n)->activeSelf()) on.insert(n);
    return on;
  }
  // The start point the player stands on, or "" when it did not move.
  std::string PlayerAt(const std::string& playerField) {
    rt::Vector3 p = engine.FindPath(playerField)->transform().position();
    for (rt::Object* o : engine.AllObjects())
      if (o->name() != playerField && o->name() != "Setup" && o->transform().position() == p) return o->name();
    return "";
  }

  rt::MemoryPrefStore store;
  rt::Engine engine;
  std::vector<std::string> creatures;
};

std::set<std::string> Names(const std::string& prefix, int first, int last) {
  std::set<std::string> s;
  for (int i = first; i <= last; ++i) s.insert(prefix + std::to_string(i));
  return s;
}
std::set<std::string> Union(std::set<std::string> a, const std::set<std::string>& b) {
  a.insert(b.begin(), b.end());
  return a;
}

struct Case {
  const char* component;
  std::vector<std::pair<const char*, int>> prefs;
  std::set<std::string> on;  // the creatures active afterwards
  const char* player;        // player field
  const char* startPoint;    // where the player stands ("" when not moved)
};

TEST(LevelSetup, EachSceneActivatesWhatItsLevelAsksFor) {
  const Case cases[] = {
      // Stag level 1 chosen after wolf level 5: the wolf key holds -1, so only the stag block applies.
      {"Level_Controller_Snow",
       {{"Staglevel", 0}, {"vellevel", -1}},
       Names("Stag", 1, 2),
       "playerTransform",
       "stagcampoint"},
      // Both keys match (written by hand): the wolf block comes last and decides.
      {"Level_Controller_Snow",
       {{"Staglevel", 0}, {"vellevel", 4}},
       Union(Names("Wolf", 1, 4), {"Wolf6"}),
       "playerTransform",
       "WolfCamPoint"},
      {"StagInstantiate", {{"Staglevel", -1}, {"RabbitLevel", 6}}, Names("Rabbit", 0, 10), "player", "Rabbitcampoint2"},
      {"StagInstantiate",
       {{"Staglevel", 3}, {"RabbitLevel", -1}},
       Union(Names("Stag", 1, 6), {"Stag8", "Stag10"}),
       "player",
       "campoint1"},
      {"WolfInstantiate", {{"vellevel", 0}, {"Boarlevel", -1}}, Names("wolf", 1, 2), "player", "wolfcampoint"},
      {"WolfInstantiate", {{"vellevel", -1}, {"Boarlevel", 7}}, Names("boar", 1, 8), "player", "BoarCamPoint1"},
      {"LevelController", {{"vellevel", -1}, {"Boarlevel", 4}}, Names("boar", 1, 4), nullptr, ""},
      {"LevelController", {{"vellevel", 7}, {"Boarlevel", -1}}, Names("wolfnight", 1, 7), nullptr, ""},
      {"Level_2_Controller", {{"RabbitLevel", 4}}, Union(Names("Rabbit", 1, 3), {"Rabbit6", "Rabbit8"}), nullptr, ""},
      {"DuckLevelController", {{"Staglevel", 4}}, Names("Stag", 1, 5), nullptr, ""},
  };
  for (const Case& c : cases) {
    SetupScene s(c.component);
    for (auto [k, v] : c.prefs) s.store.SetInt(k, v);
    s.Run();
    EXPECT_EQ(s.Active(), c.on) << c.component;
    if (c.player) {
      EXPECT_EQ(s.PlayerAt(c.player), c.startPoint) << c.component;
    }
  }
}

TEST(LevelSetup, NoMatchingBlockLeavesTheSceneAsBuilt) {
  // Any stag level but 1, 4 and 7 in the stag scene keeps all seven stags as they were
  // (a fresh install reads 0).
  SetupScene s("DuckLevelController");
  s.Run();
  EXPECT_EQ(s.Active(), Names("Stag", 1, 7));
  SetupScene w("WolfInstantiate");
  w.store.SetInt("vellevel", 5);
  w.store.SetInt("Boarlevel", -1);
  w.Run();
  EXPECT_EQ(w.Active().size(), 11u);
  EXPECT_EQ(w.PlayerAt("player"), "");
}

TEST(LevelSetup, TheStagAndRabbitSceneRunsAtTimeScaleOne) {
  SetupScene s("StagInstantiate");
  s.engine.SetTimeScale(0);
  s.Run();
  EXPECT_EQ(s.engine.timeScale(), 1.0f);
}

}  // namespace
