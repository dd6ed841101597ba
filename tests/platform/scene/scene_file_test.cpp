// Scene files: what good files build, and the one message each kind of bad file is refused with.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/scene/scene_file.h"

namespace {

// The test components append to this in call order, as "object:call". It is shared by all tests in
// the process, so the fixture's SetUp empties it, and tests that look at only part of a run clear
// it again themselves.
std::vector<std::string> g_log;

// An asset with no content, there to be found by name. The type string shows up in the refusal for
// a wrong name (unknown TestClip asset "boom") and in the component listing as asset<TestClip>.
struct TestClip : rt::Asset {
  static constexpr const char* kAssetType = "TestClip";
  const char* typeName() const override { return kAssetType; }
};

// A button target: records each handler call with its argument.
class TestTarget : public rt::Behaviour {
 public:
  // Only methods registered here can be named as a binding's "method". Between them they cover an
  // int, a string, a float, a bool and no argument at all.
  static void Reflect(rt::ClassBuilder<TestTarget>& c) {
    c.Handler("Hit", &TestTarget::Hit);
    c.Handler("Named", &TestTarget::Named);
    c.Handler("Scale", &TestTarget::Scale);
    c.Handler("Toggle", &TestTarget::Toggle);
    c.Handler("Plain", &TestTarget::Plain);
  }
  void Hit(int n) { Rec("Hit " + std::to_string(n)); }
  void Named(std::string s) { Rec("Named " + s); }
  // std::to_string prints a float with six decimals, so an argument of 2 is logged as "Scale
  // 2.000000".
  void Scale(float f) { Rec("Scale " + std::to_string(f)); }
  void Toggle(bool b) { Rec(b ? "Toggle true" : "Toggle false"); }
  void Plain() { Rec("Plain"); }
  // There is no OnEnable override here, so a TestTarget leaves one entry when it starts, where an
  // enabled TestMover leaves two. The wake-order test relies on that to tell them apart on the
  // same object.
  void Awake() override { Rec("Awake"); }
  // The prefix is the name of the owning object, so the same handler on two objects gives
  // different entries, such as "Panel:Plain" and "Shop:Extra".
  void Rec(const std::string& s) { g_log.push_back(name() + ":" + s); }
};
DINO_COMPONENT(TestTarget)

class TestTargetChild : public TestTarget {
 public:
  static void Reflect(rt::ClassBuilder<TestTargetChild>& c) {
    // Declaring the base lets a TestTarget field or a binding's "component": "TestTarget" accept
    // this class, and makes the inherited handlers callable on it. The listing reports it as
    // "base".
    c.Base<TestTarget>();
    c.Handler("Extra", &TestTargetChild::Extra);
  }
  void Extra() { Rec("Extra"); }
};
DINO_COMPONENT(TestTargetChild)

// One field of every kind, with defaults that a scene may leave alone.
class TestMover : public rt::Behaviour {
 public:
  // The names given here are the keys a scene uses under "fields". The order matters to the table
  // below: the message for an unknown field lists the names as registered, starting with flag,
  // count, speed.
  static void Reflect(rt::ClassBuilder<TestMover>& c) {
    c.Field("flag", &TestMover::flag);
    c.Field("count", &TestMover::count);
    c.Field("speed", &TestMover::speed);
    c.Field("precise", &TestMover::precise);
    c.Field("label", &TestMover::label);
    c.Field("size", &TestMover::size);
    c.Field("offset", &TestMover::offset);
    c.Field("tint", &TestMover::tint);
    c.Field("other", &TestMover::other);
    c.Field("goal", &TestMover::goal);
    c.Field("target", &TestMover::target);
    c.Field("clip", &TestMover::clip);
    c.Field("points", &TestMover::points);
    c.Field("waypoints", &TestMover::waypoints);
    c.Field("onClick", &TestMover::onClick);
    // A State member is shown in the listing with the role "state", but a scene that tries to set
    // it is refused.
    c.State("number", &TestMover::number);
  }
  bool flag = false;
  // The defaults for count, label and points are compared in the tests for a component whose scene
  // entry gives no fields, and the listing test looks for 1.5 and [start]. Changing one here means
  // changing those expectations.
  int count = 7;
  float speed = 1.5f;
  double precise = 0;
  std::string label = "none";
  rt::Vector2 size;
  rt::Vector3 offset;
  rt::Color tint;
  // These four are all written as a string in a scene but resolve differently: an object path
  // gives the object, its transform or a component found on it, while clip takes the name of an
  // asset.
  rt::Object* other = nullptr;
  rt::Transform* goal = nullptr;
  TestTarget* target = nullptr;
  TestClip* clip = nullptr;
  std::vector<std::string> points{"start"};
  std::vector<rt::Transform*> waypoints;
  rt::Event onClick;
  int number = 0;
  void Awake() override { g_log.push_back(name() + ":Awake"); }
  void OnEnable() override { g_log.push_back(name() + ":OnEnable"); }
};
DINO_COMPONENT(TestMover)

class TestNeedy : public rt::Behaviour {
 public:
  // A required field is refused both when it is left out and when it is null. The first message
  // names the component, since there is no field entry to point at; the second names the field
  // itself.
  static void Reflect(rt::ClassBuilder<TestNeedy>& c) { c.Required("starttarget", &TestNeedy::starttarget); }
  rt::Transform* starttarget = nullptr;
};
DINO_COMPONENT(TestNeedy)

// Fields with declared ranges.
class TestRanged : public rt::Behaviour {
 public:
  // A range applies to each single number, not to the value as a whole. In spot it checks x, y and
  // z one by one, and in marks it reaches the innermost floats: [[0, 1], [-1, 2]] is refused at
  // marks/1/1 because of the 2.
  static void Reflect(rt::ClassBuilder<TestRanged>& c) {
    c.Field("lives", &TestRanged::lives, rt::Range(0, 9));
    c.Field("pace", &TestRanged::pace, rt::ranges::kSpeed);
    c.Field("spot", &TestRanged::spot, rt::ranges::kPosition);
    c.Field("marks", &TestRanged::marks, rt::Range(-1, 1));
  }
  int lives = 3;
  float pace = 1;
  rt::Vector3 spot;
  std::vector<std::vector<float>> marks;
};
DINO_COMPONENT(TestRanged)

class TestNoDefault : public rt::Behaviour {
 public:
  // Declaring this constructor removes the implicit default one, so the class can be registered
  // but not created. A scene naming it gets "cannot be added by a scene" rather than "unknown
  // component class", and the listing shows it with "creatable": false.
  explicit TestNoDefault(int) {}
};
DINO_COMPONENT(TestNoDefault)

class SceneFileTest : public ::testing::Test {
 protected:
  // Gives each test an empty log and one known asset, the clip "shot". Tests that set a clip field
  // depend on that name, and the unknown-asset case depends on "boom" not being there.
  void SetUp() override {
    g_log.clear();
    rt::Log::SetEcho(false);
    auto clip = std::make_unique<TestClip>();
    clip->SetName("shot");
    // The engine takes ownership of the clip, so later code reaches it through FindAsset.
    engine.AddAsset(std::move(clip));
  }
  // Checks the text without building a scene. The result is empty for a good text and otherwise
  // the message, which starts with the name given here, "bad.json", whatever the test is about.
  std::string Prepare(const std::string& text) {
    return rt::JsonSceneSource::FromText(engine, text, "bad.json").Prepare();
  }
  // Builds the scene at once and reports the engine's own error if that fails. The ASSERT_ inside
  // ends only this helper, not the test that called it. The scene name also gives the file name
  // used in messages, so "Test" reads as "Test.json".
  void Load(const std::string& text, const std::string& name = "Test") {
    auto source = rt::JsonSceneSource::FromText(engine, text, name + ".json");
    ASSERT_TRUE(engine.LoadSceneNow(name, source)) << engine.lastLoadError();
  }
  rt::Object* At(std::string_view path) { return engine.FindPath(path); }
  template <class T>
  T* Get(std::string_view path) {
    // A missing object and an object without such a component both come back as null.
    rt::Object* o = At(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // googletest makes a new fixture for each test, so scenes and assets never carry over from one
  // test to the next.
  rt::Engine engine;
};

// ---------------------------------------------------------------- refused files

struct BadCase {
  // Becomes the test's name once each character other than a letter or digit is turned into '_',
  // so two labels must still differ after that.
  const char* label;
  const char* text;
  const char* where;   // the JSON path the message names ("" when a line and column are named instead)
  const char* expect;  // what the message must say was expected or wrong
};

const BadCase kBadCases[] = {
    {"syntax", "{\n  \"objects\": [\n    {\"name\": \"A\"\n     \"tag\": \"x\"}\n  ]\n}", "line 4, column 10",
     "invalid JSON"},
    {"truncated", "{\"objects\": [", "line 1", "invalid JSON"},
    {"empty file", "", "line 1, column 1", "invalid JSON"},
    {"duplicate key", R"({"objects": [{"name": "A", "tag": "a", "name": "B"}]})", "/objects/0/name",
     "duplicate key \"name\""},
    {"document not an object", "[]", "(document)", "expected a JSON object"},
    {"unknown top-level key", R"({"objects": [], "lights": 1})", "/lights", "unknown top-level key \"lights\""},
    {"objects not array", R"({"objects": {}})", "/objects", "expected an array of objects, got an object"},
    {"object not an object", R"({"objects": [3]})", "/objects/0", "expected an object, got number 3"},
    {"missing name", R"({"objects": [{"tag": "a"}]})", "/objects/0", "needs a \"name\""},
    {"name not string", R"({"objects": [{"name": 5}]})", "/objects/0/name", "as a string, got number 5"},
    {"empty name", R"({"objects": [{"name": ""}]})", "/objects/0/name", "non-empty"},
    {"slash in name", R"({"objects": [{"name": "a/b"}]})", "/objects/0/name", "cannot contain '/'"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
     "unknown object key \"colour\""},
    {"tag not string", R"({"objects": [{"name": "A", "tag": true}]})", "/objects/0/tag", "got true"},
    {"active not bool", R"({"objects": [{"name": "A", "active": 1}]})", "/objects/0/active", "expected true or false"},
    {"position too short", R"({"objects": [{"name": "A", "position": [1, 2]}]})", "/objects/0/position",
     "an array of 3 numbers"},
    {"rotation element string", R"({"objects": [{"name": "A", "rotation": [0, "y", 0]}]})", "/objects/0/rotation/1",
     "expected a number"},
    {"scale not array", R"({"objects": [{"name": "A", "scale": 2}]})", "/objects/0/scale", "got number 2"},
    {"surviveLoads on child", R"({"objects": [{"name": "A", "children": [{"name": "B", "surviveLoads": true}]}]})",
     "/objects/0/children/0/surviveLoads", "only allowed on root objects"},
    {"surviveLoads not bool", R"({"objects": [{"name": "A", "surviveLoads": "yes"}]})", "/objects/0/surviveLoads",
     "expected true or false"},
    {"children not array", R"({"objects": [{"name": "A", "children": {"name": "B"}}]})", "/objects/0/children",
     "expected an array of child objects"},
    {"duplicate siblings", R"({"objects": [{"name": "A", "children": [{"name": "B"}, {"name": "B"}]}]})",
     "/objects/0/children/1/name", "duplicate object path \"A/B\" (also at /objects/0/children/0)"},
    {"duplicate roots", R"({"objects": [{"name": "A"}, {"name": "A"}]})", "/objects/1/name",
     "duplicate object path \"A\""},
    {"components not array", R"({"objects": [{"name": "A", "components": {}}]})", "/objects/0/components",
     "expected an array of components"},
    {"component without type", R"({"objects": [{"name": "A", "components": [{}]}]})", "/objects/0/components/0",
     "needs a \"type\""},
    {"unknown component class", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
     "/objects/0/components/0/type", "unknown component class \"Nope\""},
    {"class not creatable", R"({"objects": [{"name": "A", "components": [{"type": "TestNoDefault"}]}]})",
     "/objects/0/components/0/type", "cannot be added by a scene"},
    {"unknown component key", R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "feilds": {}}]}]})",
     "/objects/0/components/0/feilds", "unknown component key \"feilds\""},
    {"fields not object", R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": []}]}]})",
     "/objects/0/components/0/fields", "expected an object of field values"},
    {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"sped": 1}}]}]})",
     "/objects/0/components/0/fields/sped", "unknown field \"sped\" of TestMover (expected one of: flag, count, speed"},
    {"state field", R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"number": 1}}]}]})",
     "/objects/0/components/0/fields/number", "is the component's own state, not set by scenes"},
    {"int from fraction",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"count": 2.5}}]}]})",
     "/objects/0/components/0/fields/count",
     "expected an integer for int field \"count\" of TestMover, got number 2.5"},
    {"int out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"count": 3000000000}}]}]})",
     "/objects/0/components/0/fields/count", "out of range"},
    {"float from string",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"speed": "fast"}}]}]})",
     "/objects/0/components/0/fields/speed",
     "expected a number for float field \"speed\" of TestMover, got string \"fast\""},
    {"float out of range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"speed": 1e300}}]}]})",
     "/objects/0/components/0/fields/speed", "out of range"},
    {"int above its range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "fields": {"lives": 10}}]}]})",
     "/objects/0/components/0/fields/lives",
     "expected an integer from 0 to 9 for int field \"lives\" of TestRanged, got number 10"},
    {"float below its range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "fields": {"pace": -1}}]}]})",
     "/objects/0/components/0/fields/pace",
     "expected a number from 0 to 10000 for float field \"pace\" of TestRanged, got number -1"},
    {"vector component out of its range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "fields": {"spot": [0, 1e30, 0]}}]}]})",
     "/objects/0/components/0/fields/spot/1", "expected a number from -100000 to 100000 for vector3 field \"spot\""},
    {"nested list element out of its range",
     R"({"objects": [{"name": "A", "components": [{"type": "TestRanged", "fields": {"marks": [[0, 1], [-1, 2]]}}]}]})",
     "/objects/0/components/0/fields/marks/1/1",
     "expected a number from -1 to 1 for element of element of list<list<float>>"},
    {"position beyond the world", R"({"objects": [{"name": "A", "position": [0, 0, -1e30]}]})", "/objects/0/position/2",
     "expected a number from -100000 to 100000 for position, got number -1e30"},
    {"position beyond a float", R"({"objects": [{"name": "A", "position": [1e39, 0, 0]}]})", "/objects/0/position/0",
     "out of range"},
    {"rotation of many turns", R"({"objects": [{"name": "A", "rotation": [0, 3.4e38, 0]}]})", "/objects/0/rotation/1",
     "expected a number from -3600 to 3600 for rotation"},
    {"huge scale", R"({"objects": [{"name": "A", "children": [{"name": "B", "scale": [1, 1, 1e30]}]}]})",
     "/objects/0/children/0/scale/2", "expected a number from -1000 to 1000 for scale"},
    {"bool from string",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"flag": "true"}}]}]})",
     "/objects/0/components/0/fields/flag", "expected true or false"},
    {"string from number",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"label": 4}}]}]})",
     "/objects/0/components/0/fields/label", "expected a string"},
    {"null for a scalar",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"count": null}}]}]})",
     "/objects/0/components/0/fields/count", "expected an integer for int field \"count\" of TestMover, got null"},
    {"vector2 of 3",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"size": [1, 2, 3]}}]}]})",
     "/objects/0/components/0/fields/size", "an array of 2 numbers"},
    {"color of 5",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"tint": [1, 1, 1, 1, 1]}}]}]})",
     "/objects/0/components/0/fields/tint", "an array of 3 or 4 numbers"},
    {"reference from number",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"goal": 1}}]}]})",
     "/objects/0/components/0/fields/goal", "expected an object path (string) or null"},
    {"dangling reference",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "TestMover", "fields": {"other": "A/C"}}]}]})",
     "/objects/0/components/0/fields/other", "no object at path \"A/C\""},
    {"reference by bare child name",
     R"({"objects": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "TestMover", "fields": {"other": "B"}}]}]})",
     "/objects/0/components/0/fields/other", "no object at path \"B\""},
    {"component missing on referenced object",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"target": "B"}}]}, {"name": "B"}]})",
     "/objects/0/components/0/fields/target", "object \"B\" has no TestTarget component"},
    {"unknown asset",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"clip": "boom"}}]}]})",
     "/objects/0/components/0/fields/clip", "unknown TestClip asset \"boom\""},
    {"list element of wrong type",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"points": ["a", 2]}}]}]})",
     "/objects/0/components/0/fields/points/1", "expected a string for element of list<string> field \"points\""},
    {"dangling list reference",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"waypoints": ["A", "W"]}}]}]})",
     "/objects/0/components/0/fields/waypoints/1", "no object at path \"W\""},
    {"list from scalar",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"points": "a"}}]}]})",
     "/objects/0/components/0/fields/points", "expected an array for list<string> field"},
    {"required unset", R"({"objects": [{"name": "A", "components": [{"type": "TestNeedy"}]}]})",
     "/objects/0/components/0", "required field \"starttarget\" (Transform) of TestNeedy is not set"},
    {"required null",
     R"({"objects": [{"name": "A", "components": [{"type": "TestNeedy", "fields": {"starttarget": null}}]}]})",
     "/objects/0/components/0/fields/starttarget", "is required"},
    {"event not array",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": {}}}]}]})",
     "/objects/0/components/0/fields/onClick", "expected an array of event bindings"},
    {"binding not object",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": [1]}}]}]})",
     "/objects/0/components/0/fields/onClick/0", "expected an event binding"},
    {"binding without method",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestMover"}]}}]}]})",
     "/objects/0/components/0/fields/onClick/0", "needs a \"method\""},
    {"binding unknown key",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestMover", "method": "x", "argument": 1}]}}]}]})",
     "/objects/0/components/0/fields/onClick/0/argument", "unknown event binding key \"argument\""},
    {"binding dangling target",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": [{"target": "Z", "component": "TestTarget", "method": "Plain"}]}}]}]})",
     "/objects/0/components/0/fields/onClick/0/target", "no object at path \"Z\""},
    {"binding unknown class",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "Ghost", "method": "Plain"}]}}]}]})",
     "/objects/0/components/0/fields/onClick/0/component", "unknown component class \"Ghost\""},
    {"binding class not on target",
     R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestTarget", "method": "Plain"}]}}]}]})",
     "/objects/0/components/0/fields/onClick/0/component", "object \"A\" has no TestTarget component"},
    {"binding subclass handler through base name",
     R"({"objects": [{"name": "A", "components": [{"type": "TestTarget"}, {"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestTarget", "method": "Extra"}]}}]}]})",
     "/objects/0/components/1/fields/onClick/0/method",
     "TestTarget has no handler \"Extra\" (expected one of: Hit, Named"},
    {"binding arg of wrong kind",
     R"({"objects": [{"name": "A", "components": [{"type": "TestTarget"}, {"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestTarget", "method": "Hit", "arg": "2"}]}}]}]})",
     "/objects/0/components/1/fields/onClick/0/arg", "handler TestTarget.Hit takes an int argument, got string \"2\""},
    {"binding int arg from fraction",
     R"({"objects": [{"name": "A", "components": [{"type": "TestTarget"}, {"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestTarget", "method": "Hit", "arg": 2.5}]}}]}]})",
     "/objects/0/components/1/fields/onClick/0/arg", "takes an int argument"},
    {"binding arg to no-arg handler",
     R"({"objects": [{"name": "A", "components": [{"type": "TestTarget"}, {"type": "TestMover", "fields": {"onClick": [{"target": "A", "component": "TestTarget", "method": "Plain", "arg": 1}]}}]}]})",
     "/objects/0/components/1/fields/onClick/0/arg", "takes no argument"},
};

// Each table entry runs as its own test on a fresh SceneFileTest, with the same engine setup that
// good files get, so a refusal comes from the text and not from an earlier case.
class BadSceneFile : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneFile, IsRefusedWithOneMessageNamingFilePathAndExpectation) {
  const BadCase& c = GetParam();
  std::string msg = Prepare(c.text);
  EXPECT_EQ(msg.rfind(std::string("bad.json: ") + c.where, 0), 0u) << msg;
  EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
  // The message stays on one line even when the scene text itself spans several, as in the syntax
  // case.
  EXPECT_EQ(msg.find('\n'), std::string::npos) << msg;
}

// googletest allows only letters, digits and underscores in a parameter name, so "slash in name"
// becomes "slash_in_name". The cast to unsigned char is needed because isalnum is undefined for
// negative char values.
INSTANTIATE_TEST_SUITE_P(Table, BadSceneFile, ::testing::ValuesIn(kBadCases), [](const auto& info) {
  std::string n;
  for (const char* p = info.param.label; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return n;
});

TEST_F(SceneFileTest, RefusedLoadKeepsTheOldSceneAndBuildsNothing) {
  Load(R"({"objects": [{"name": "Old"}]})", "First");
  // The first object is good and the fault is in the second one, whose tag is a number. If objects
  // were built while the file was still being checked, "New" would exist after the refusal.
  auto bad = rt::JsonSceneSource::FromText(engine, R"({"objects": [{"name": "New"}, {"name": "X", "tag": 1}]})",
                                           "second.json");
  EXPECT_FALSE(engine.LoadSceneNow("Second", bad));
  // The error has to come from the second file and name its second object, which also shows that
  // lastLoadError is not left over from the successful first load.
  EXPECT_NE(engine.lastLoadError().find("second.json: /objects/1/tag"), std::string::npos);
  EXPECT_NE(At("Old"), nullptr);
  EXPECT_EQ(At("New"), nullptr);
  EXPECT_EQ(engine.activeScene().name, "First");
}

TEST_F(SceneFileTest, DeepNestingIsRefusedNotOverflowed) {
  std::string text = R"({"objects": [)";
  // Each round opens an object and its children array, two JSON levels, so 2000 rounds give about
  // 4000 levels, far over the limit of 528 quoted below.
  for (int i = 0; i < 2000; ++i) text += R"({"name": "n", "children": [)";
  // Each "]}" closes one children array and its object; the line after the loop closes the objects
  // array and the document. The text is complete JSON, so depth is the only thing wrong with it.
  for (int i = 0; i < 2000; ++i) text += "]}";
  text += "]}";
  std::string msg = Prepare(text);
  EXPECT_NE(msg.find("nested deeper than"), std::string::npos) << msg.substr(0, 200);
  // These brackets are never closed, yet the message is about depth: the parser gives up at the
  // limit before it can reach the end of the text and find it cut short.
  EXPECT_EQ(Prepare(std::string(100000, '[')), "bad.json: (document): JSON nested deeper than 528 levels");
}

// Every value slot of a good file, given every wrong JSON type, and every truncation of it:
// each either builds or is refused with a message naming the file; none crashes.
TEST_F(SceneFileTest, MalformedInputsAreRefusedNeverCrash) {
  // The 15 parts surround the 14 values in good: part i comes before value i, and the last part
  // closes everything. A new slot needs an entry in both lists at the same position.
  const std::vector<std::string> parts = {R"({"objects": [{"name": )",
                                          R"(, "tag": )",
                                          R"(, "active": )",
                                          R"(, "position": )",
                                          R"(, "children": )",
                                          R"(, "components": [{"type": "TestTarget"}, {"type": )",
                                          R"(, "enabled": )",
                                          R"(, "fields": {"count": )",
                                          R"(, "speed": )",
                                          R"(, "tint": )",
                                          R"(, "target": )",
                                          R"(, "waypoints": )",
                                          R"(, "onClick": [{"target": )",
                                          R"(, "component": "TestTarget", "method": "Hit", "arg": )",
                                          "}]}}]}]}"};
  // The values have to fit together, not only be valid one by one. The waypoint "A/B" needs the
  // child B from the children slot, and both uses of "A" as a target need the TestTarget component
  // that the parts put on that object first.
  const std::vector<std::string> good = {
      R"("A")", R"("t")", "true",      "[1, 2, 3]", R"([{"name": "B"}])", R"("TestMover")", "false",
      "3",      "2.5",    "[1, 0, 0]", R"("A")",    R"(["A/B", "A"])",    R"("A")",         "4"};
  // Some of these are right for some slots, such as true for "active" or [] for "children". The
  // last number is above the unsigned 64-bit maximum, so it fits no integer type.
  const std::vector<std::string> wrong = {"null",
                                          "0",
                                          "-1.5",
                                          R"("")",
                                          R"("A/B/C")",
                                          "[]",
                                          "[null, {}]",
                                          "{}",
                                          "true",
                                          R"({"name": "A"})",
                                          "99999999999999999999"};
  // Fills every slot with its good value except the chosen one. Passing good.size() matches no
  // slot and gives the unchanged good text.
  auto compose = [&](std::size_t slot, const std::string& value) {
    std::string text = parts[0];
    for (std::size_t i = 0; i < good.size(); ++i) text += (i == slot ? value : good[i]) + parts[i + 1];
    return text;
  };
  // Without this check the loops below could pass on a text that was refused for some reason
  // unrelated to the value being tried.
  ASSERT_EQ(Prepare(compose(good.size(), "")), "");
  // 14 slots by 11 values make 154 texts.
  for (std::size_t slot = 0; slot < good.size(); ++slot)
    for (const std::string& w : wrong) {
      std::string msg = Prepare(compose(slot, w));
      // An empty message is allowed because of the pairs that happen to be valid; anything else
      // must start with the file name.
      EXPECT_TRUE(msg.empty() || msg.rfind("bad.json: ", 0) == 0) << msg;
    }
  std::string full = compose(good.size(), "");
  // The final byte closes the outermost object, so each shorter prefix, starting with the empty
  // text, is incomplete and must give a message. The loop stops before the full length, which is
  // the good text.
  for (std::size_t n = 0; n < full.size(); ++n) EXPECT_NE(Prepare(full.substr(0, n)), "") << n;
}

// ---------------------------------------------------------------- good files

TEST_F(SceneFileTest, BuildsHierarchyTransformsTagsAndActivation) {
  Load(R"({"objects": [
    {"name": "Rig", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "children": [{"name": "Camera", "position": [0, 1, 0]},
                  {"name": "Hidden", "active": false, "components": [{"type": "TestMover"}],
                   "children": [{"name": "Deep", "components": [{"type": "TestMover"}]}]}]},
    {"name": "Ground"}
  ]})");
  rt::Object* rig = At("Rig");
  ASSERT_NE(rig, nullptr);
  EXPECT_EQ(rig->tag(), "Player");
  EXPECT_EQ(At("Ground")->tag(), "Untagged");
  // Roots are kept in file order, and children such as Camera are not among them.
  EXPECT_EQ(engine.activeScene().roots, (std::vector<rt::Object*>{rig, At("Ground")}));
  EXPECT_EQ(rig->transform().localPosition(), rt::Vector3(1, 2, 3));
  // The file gives rotation as three Euler angles in degrees, while the transform holds a
  // quaternion, so the expected value goes through the same conversion.
  EXPECT_EQ(rig->transform().localRotation(), rt::Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(rig->transform().localScale(), rt::Vector3(2, 2, 2));
  rt::Object* cam = At("Rig/Camera");
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->parent(), rig);
  EXPECT_EQ(cam->transform().localPosition(), rt::Vector3(0, 1, 0));  // local to the parent
  // The rig sits at y = 2 with scale 2 and turns about the y axis only, so the camera's local
  // height of 1 becomes 2 + 1 * 2 = 4, and x stays at the rig's 1. The comparison allows a small
  // error because the rotation brings in rounding.
  rt::Vector3 world = cam->transform().position();
  EXPECT_NEAR(world.x, 1, 1e-4);
  EXPECT_NEAR(world.y, 4, 1e-4);
  EXPECT_FALSE(At("Rig/Hidden")->activeSelf());
  // activeSelf is the object's own flag and stays true under an inactive parent; activeInHierarchy
  // also takes the ancestors into account, so it is false.
  EXPECT_TRUE(At("Rig/Hidden/Deep")->activeSelf());
  EXPECT_FALSE(At("Rig/Hidden/Deep")->activeInHierarchy());
  EXPECT_TRUE(g_log.empty());  // inactive objects wake when first activated
  // Activating the parent wakes the whole branch from the top down: Hidden gets both its calls
  // before Deep gets any.
  At("Rig/Hidden")->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"Hidden:Awake", "Hidden:OnEnable", "Deep:Awake", "Deep:OnEnable"}));
}

TEST_F(SceneFileTest, SetsEveryFieldKindAndResolvesForwardReferences) {
  // Hunter comes first and refers to Route and its children, which the file describes only later.
  // Resolving a path while reading the referring object would find nothing, so this fails unless
  // references wait until all objects are known.
  Load(R"({"objects": [
    {"name": "Hunter", "components": [{"type": "TestMover", "fields": {
       "flag": true, "count": -4, "speed": 3, "precise": 0.125, "label": "stag",
       "size": [1.5, 2], "offset": [1, 2, 3], "tint": [0.5, 0.25, 1], "other": "Route/P2",
       "goal": "Route", "target": "Route/P1", "clip": "shot", "points": ["A", "B"],
       "waypoints": ["Route/P1", "Route/P2", "Route"]}}]},
    {"name": "Route", "children": [
       {"name": "P1", "components": [{"type": "TestMover"}, {"type": "TestTargetChild"}]},
       {"name": "P2"}]}
  ]})");
  auto* m = Get<TestMover>("Hunter");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->flag);
  EXPECT_EQ(m->count, -4);
  // The file writes the whole number 3. A float field takes it, while the reverse, 2.5 for an int
  // field, is refused in the table above.
  EXPECT_FLOAT_EQ(m->speed, 3);
  EXPECT_DOUBLE_EQ(m->precise, 0.125);
  EXPECT_EQ(m->label, "stag");
  EXPECT_EQ(m->size, rt::Vector2(1.5f, 2));
  EXPECT_EQ(m->offset, rt::Vector3(1, 2, 3));
  EXPECT_EQ(m->tint, rt::Color(0.5f, 0.25f, 1, 1));  // alpha defaults to 1
  EXPECT_EQ(m->other, At("Route/P2"));
  // The path names an object; a Transform field receives that object's transform.
  EXPECT_EQ(m->goal, &At("Route")->transform());
  // A component reference takes the first component of (a subclass of) the field's class.
  EXPECT_EQ(m->target, Get<TestTargetChild>("Route/P1"));
  EXPECT_EQ(m->clip, engine.FindAsset<TestClip>("shot"));
  EXPECT_EQ(m->points, (std::vector<std::string>{"A", "B"}));  // replaces the default list
  // List elements keep the file's order and resolve one by one, so a child may come before its
  // parent.
  EXPECT_EQ(m->waypoints, (std::vector<rt::Transform*>{&At("Route/P1")->transform(), &At("Route/P2")->transform(),
                                                       &At("Route")->transform()}));
  // Fields the file leaves out keep their defaults; null clears a reference.
  auto* p1 = Get<TestMover>("Route/P1");
  EXPECT_EQ(p1->count, 7);
  EXPECT_EQ(p1->label, "none");
  EXPECT_EQ(p1->points, (std::vector<std::string>{"start"}));
}

TEST_F(SceneFileTest, EventBindingsCallTheirHandlersWithTheirArguments) {
  // The arguments cover each kind a handler can take. The second Hit gives no "arg", and the last
  // binding asks for a handler that only the subclass has, through the base class name.
  Load(R"({"objects": [
    {"name": "Button", "components": [{"type": "TestMover", "fields": {"onClick": [
      {"target": "Panel", "component": "TestTarget", "method": "Hit", "arg": 2},
      {"target": "Panel", "component": "TestTarget", "method": "Named", "arg": "Level3"},
      {"target": "Panel", "component": "TestTarget", "method": "Scale", "arg": 2},
      {"target": "Panel", "component": "TestTarget", "method": "Toggle", "arg": true},
      {"target": "Panel", "component": "TestTarget", "method": "Hit"},
      {"target": "Panel", "component": "TestTarget", "method": "Plain"},
      {"target": "Shop", "component": "TestTarget", "method": "Extra"}]}}]},
    {"name": "Panel", "components": [{"type": "TestTarget"}]},
    {"name": "Shop", "components": [{"type": "TestTargetChild"}]}
  ]})");
  // Loading has already logged the Awake and OnEnable calls, which are dropped here so that only
  // the handler calls remain.
  g_log.clear();
  Get<TestMover>("Button")->onClick.Invoke();
  // Bindings run in file order. A left-out int argument arrives as 0, and the whole number 2
  // reaches Scale as a float. Extra is found because Shop's component really is a TestTargetChild;
  // the same binding to an object with a plain TestTarget is refused in the table above.
  EXPECT_EQ(g_log, (std::vector<std::string>{"Panel:Hit 2", "Panel:Named Level3", "Panel:Scale 2.000000",
                                             "Panel:Toggle true", "Panel:Hit 0", "Panel:Plain", "Shop:Extra"}));
}

TEST_F(SceneFileTest, AwakeRunsObjectByObjectInFileOrderAndSkipsDisabledComponents) {
  Load(R"({"objects": [
    {"name": "A", "components": [{"type": "TestMover"}, {"type": "TestTarget"}],
     "children": [{"name": "A1", "components": [{"type": "TestMover", "enabled": false}]}]},
    {"name": "B", "components": [{"type": "TestMover"}]}
  ]})");
  // The third entry is A's TestTarget, which wakes only after the TestMover before it has been
  // enabled. The child A1 comes before the next root, B. Its disabled component still gets Awake
  // but no OnEnable.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A:Awake", "A:OnEnable", "A:Awake", "A1:Awake", "B:Awake", "B:OnEnable"}));
  EXPECT_FALSE(Get<TestMover>("A/A1")->enabled());
}

TEST_F(SceneFileTest, SurvivingRootsOutliveAReloadAndOthersDoNot) {
  auto add = [this](const std::string& name, const std::string& text) {
    // The engine calls this factory at load time, after add has returned, so name and text are
    // captured by value. Each load gets a source of its own.
    engine.RegisterScene(name, [this, name, text] {
      return std::make_unique<rt::JsonSceneSource>(rt::JsonSceneSource::FromText(engine, text, name + ".json"));
    });
  };
  add("Menu", R"({"objects": [
    {"name": "Ads", "surviveLoads": true, "children": [{"name": "Banner"}], "components": [{"type": "TestMover"}]},
    {"name": "Level"}]})");
  add("Hunt", R"({"objects": [{"name": "Other"}]})");
  ASSERT_TRUE(engine.LoadSceneNow("Menu")) << engine.lastLoadError();
  rt::Object* ads = At("Ads");
  ASSERT_NE(ads, nullptr);
  // A surviving root is placed in the persistent scene as soon as its file is loaded, not when the
  // next scene replaces it.
  EXPECT_EQ(ads->scene(), &engine.persistentScene());
  ASSERT_TRUE(engine.LoadSceneNow("Hunt"));
  // The same pointer shows that the object was kept and not built again; the second scene's text
  // does not mention it. Its child stays with it, while Level, a root without the flag, goes.
  EXPECT_EQ(At("Ads"), ads);
  EXPECT_NE(At("Ads/Banner"), nullptr);
  EXPECT_EQ(At("Level"), nullptr);
  EXPECT_NE(At("Other"), nullptr);
}

// ---------------------------------------------------------------- files on disk and listings

class SceneFolder : public SceneFileTest {
 protected:
  void SetUp() override {
    // The base setup has to be called by hand because this override hides it; without it the log
    // would not be emptied and the clip would be missing.
    SceneFileTest::SetUp();
    // mkdtemp writes the real name over the X letters, so this must be a writable string, and it
    // is copied to dir only after the call has succeeded.
    std::string pattern = (std::filesystem::temp_directory_path() / "dino-scenes-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports a failure through ec instead of throwing, so cleanup cannot
    // end the test with an exception.
    std::filesystem::remove_all(dir, ec);
  }
  // Returns the full path, which is what messages about the file start with. An existing file is
  // replaced, and the temporary stream closes it before the function returns. Folders are not
  // created, so a test that writes into a subfolder must make it first.
  std::string Write(const std::string& file, const std::string& text) {
    std::ofstream(dir / file) << text;
    return (dir / file).string();
  }
  std::filesystem::path dir;
};

TEST_F(SceneFolder, RegistersEverySceneTheManifestListsUnderItsStemAndReadsItAtLoad) {
  std::filesystem::create_directories(dir / "scenes" / "old");
  Write("scenes/MainMenu.json", R"({"objects": [{"name": "Canvas"}]})");
  std::string level = Write("scenes/Level1.json", R"({"objects": [{"name": "Terrain"}]})");
  Write("scenes/Unlisted.json", R"({"objects": []})");  // on disk, not in the manifest: not a scene
  // Only two of the five entries count as scenes: Level2.json is outside scenes/, notes.txt is not
  // JSON, and Level0.json is in a folder below scenes/. Level0.json is listed but never written,
  // so registering it by mistake would show up in the count and the names.
  Write("manifest.txt",
        rt::AssetReader::ManifestText({"models/Level2.json", "scenes/Level1.json", "scenes/MainMenu.json",
                                       "scenes/notes.txt", "scenes/old/Level0.json"}));
  const rt::AssetReader assets(dir.string());
  EXPECT_EQ(rt::RegisterAssetScenes(engine, assets), 2);
  EXPECT_EQ(engine.SceneNames(), (std::vector<std::string>{"Level1", "MainMenu"}));
  ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
  EXPECT_NE(At("Canvas"), nullptr);
  // Level1 was good when it was registered. The refusal below therefore proves that the file is
  // read at load time, not kept from registration.
  Write("scenes/Level1.json", R"({"objects": [{"name": "Terrain", "speed": 1}]})");  // broken after registering
  EXPECT_FALSE(engine.LoadSceneNow("Level1"));
  EXPECT_EQ(engine.lastLoadError().rfind(level + ": /objects/0/speed: unknown object key", 0), 0u)
      << engine.lastLoadError();
  // A folder that does not exist has no manifest, which counts as no scenes and is not a crash.
  EXPECT_EQ(rt::RegisterAssetScenes(engine, rt::AssetReader((dir / "missing").string())), 0);
}

TEST_F(SceneFolder, ValidatesAndLoadsSingleFiles) {
  std::string good = Write("Good.json", R"({"objects": [{"name": "A", "components": [{"type": "TestMover"}]}]})");
  std::string bad = Write("Bad.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
  EXPECT_EQ(rt::ValidateSceneFile(engine, good), "");
  EXPECT_TRUE(g_log.empty());  // validating builds nothing
  // The message is the path followed by the same JSON path and wording that a text source gives.
  EXPECT_EQ(rt::ValidateSceneFile(engine, bad),
            bad + ": /objects/0/components/0/type: unknown component class \"Nope\"");
  std::string missing = (dir / "Gone.json").string();
  EXPECT_EQ(rt::ValidateSceneFile(engine, missing), missing + ": cannot read the scene file (no such file)");
  // Starts with some text so that the check after the load can show that success empties the
  // string.
  std::string error = "unchanged";
  ASSERT_TRUE(rt::LoadSceneFileNow(engine, good, &error));
  EXPECT_EQ(error, "");
  // The scene takes its name from the file's stem, so Good.json becomes "Good".
  EXPECT_EQ(engine.activeScene().name, "Good");
  EXPECT_FALSE(rt::LoadSceneFileNow(engine, bad, &error));
  EXPECT_NE(error.find("unknown component class"), std::string::npos);
  // The refused second load left the first scene active.
  EXPECT_EQ(engine.activeScene().name, "Good");
}

TEST_F(SceneFolder, FilesOverTheSizeLimitAreRefusedUnread) {
  std::string text = R"({"objects": [{"name": "A"}]})";
  // Trailing spaces are valid JSON, so the text can be padded to exactly 16777216 bytes, the
  // largest size accepted. One more space then makes size the only difference between the file
  // that passes and the one that does not.
  text.resize(16u << 20, ' ');
  std::string fits = Write("Fits.json", text);
  EXPECT_EQ(rt::ValidateSceneFile(engine, fits), "");
  std::string big = Write("Big.json", text + " ");
  EXPECT_EQ(rt::ValidateSceneFile(engine, big),
            big + ": the file is 16777217 bytes, larger than the limit of 16777216 bytes");
  // A text handed over in memory has the same limit, but its message says "the scene is" where the
  // one for a file says "the file is".
  EXPECT_EQ(Prepare(text + " "), "bad.json: the scene is 16777217 bytes, larger than the limit of 16777216 bytes");
}

// A list field holds at most 257 x 257 values; larger grids belong in side files.
TEST_F(SceneFileTest, ListFieldsAreBoundedInLength) {
  // Builds a scene whose points field holds n strings; scene(3) writes ["a","a","a"]. The first
  // element is written before the loop, so n must be at least 1.
  auto scene = [](std::size_t n) {
    std::string list = "[\"a\"";
    for (std::size_t i = 1; i < n; ++i) list += ",\"a\"";
    return R"({"objects": [{"name": "A", "components": [{"type": "TestMover", "fields": {"points": )" + list +
           "]}}]}]}";
  };
  // 257 * 257 = 66049 values are still accepted; the check at the end adds one more and must be
  // refused.
  Load(scene(257 * 257));
  EXPECT_EQ(Get<TestMover>("A")->points.size(), 257u * 257u);
  EXPECT_EQ(Prepare(scene(257 * 257 + 1)),
            "bad.json: /objects/0/components/0/fields/points: list<string> field \"points\" of TestMover holds more "
            "than 66049 values, the most a scene file may give in one field (257 x 257); a larger height grid goes in "
            "a side file");
}

TEST_F(SceneFileTest, RangesHoldTheirBounds) {
  // Most of the values sit exactly on a limit, which shows that both ends of a range are allowed:
  // 9 and 0 for lives, 10000 and 0 for pace, plus and minus 3600 for rotation. A scale of 0 lies
  // inside its range and is accepted as well.
  Load(
      R"({"objects": [{"name": "A", "position": [-1e5, 1e5, 0], "rotation": [3600, -3600, 0], "scale": [-1000, 0, 1000],
            "components": [{"type": "TestRanged", "fields": {"lives": 9, "pace": 10000, "spot": [100000, -100000, 0],
                                                            "marks": [[-1, 1]]}}]},
           {"name": "B", "components": [{"type": "TestRanged", "fields": {"lives": 0, "pace": 0}}]}]})");
  auto* a = Get<TestRanged>("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->lives, 9);
  EXPECT_EQ(a->pace, 10000);
  EXPECT_EQ(a->spot, (rt::Vector3{100000, -100000, 0}));
  EXPECT_EQ(Get<TestRanged>("B")->lives, 0);
  EXPECT_EQ(At("A")->transform().localPosition(), (rt::Vector3{-1e5f, 1e5f, 0}));
}

TEST_F(SceneFileTest, ListsComponentsWithFieldsDefaultsAndHandlers) {
  std::string list = rt::ListComponentsJson();
  // The listing is searched as plain text, not parsed, so these checks also depend on its spacing,
  // such as the single space after each colon.
  auto has = [&](const std::string& s) { return list.find(s) != std::string::npos; };
  EXPECT_TRUE(has(R"("name": "TestMover")"));
  EXPECT_TRUE(has(R"("name": "speed")"));
  // Defaults are listed as strings whatever the field's type, so the float 1.5 appears in quotes
  // and a list appears as "[start]".
  EXPECT_TRUE(has(R"("default": "1.5")"));
  EXPECT_TRUE(has(R"("default": "[start]")"));
  EXPECT_TRUE(has(R"("type": "list<Transform>")"));
  EXPECT_TRUE(has(R"("type": "asset<TestClip>")"));
  EXPECT_TRUE(has(R"("role": "state")"));
  EXPECT_TRUE(has(R"("role": "required")"));
  // This comes from TestTargetChild, and depends on the Base call in its Reflect.
  EXPECT_TRUE(has(R"("base": "TestTarget")"));
  EXPECT_TRUE(has(R"("arg": "int")"));
  EXPECT_TRUE(has(R"("creatable": false)"));  // TestNoDefault
  // Ranges where the class declares one, null elsewhere.
  EXPECT_TRUE(has(R"("name": "lives",)"));
  // The inner find locates the lives field and the outer one looks for its range from there on, so
  // an equal range listed earlier cannot satisfy the check. If lives is missing, the inner result
  // is npos and the outer search fails too. The line breaks and indentation must match the output
  // exactly, and the bounds are written as 0.0 and 9.0 even though the field is an int.
  EXPECT_NE(list.find(R"("range": {
            "min": 0.0,
            "max": 9.0
          })",
                      list.find(R"("name": "lives",)")),
            std::string::npos);
  EXPECT_TRUE(has(R"("range": null)"));
}

}  // namespace
