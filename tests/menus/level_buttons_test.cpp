// Every level button of the four level screens on the real main menu, row by row: the level
// keys it writes, the mission record, the scene it loads and whether it starts the indicator
// (which stops once the loaded scene has run its first frame).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/device/device.h"
#include "platform/host/game_host.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"

namespace {

// One expected outcome per level button. The rows of kRows are filled by position, and kills and
// seconds are both int and next to each other, so swapping these two fields or two numbers in a
// row still compiles and only shows as a failed expectation.
struct Row {
  const char* screen;    // the level screen's object under LevelCanvas/Screens
  // Looked up as a string at run time, so one loop can serve four different classes without naming
  // them as types.
  const char* cls;       // its class
  // Expected to hold button - 1 after the press: the stored level counts from 0.
  const char* levelKey;  // the quarry's level key
  int button;            // lvel1 … lvel8
  // With nullptr, as for Stag lvel5, all three other level keys must stay as they were.
  const char* otherKey;  // set to -1, or nullptr
  int kills;
  int seconds;
  // Compared character for character, so the differing forms in the rows ("Spinosaurus's" and
  // "Spinosaurus") are part of what is pinned.
  const char* hint;
  const char* scene;
  // Decides both the on/off state and the style expected after the press; Stag lvel1 is the only
  // row with false.
  bool indicator;
};

// The game's missions as the level screens offer them.
constexpr Row kRows[] = {
    {"Stag", "StagLevelSelection", "Staglevel", 1, "vellevel", 2, 40, "Hunt Two Stegosaurus's by sniper gun.", "Level6",
     false},
    {"Stag", "StagLevelSelection", "Staglevel", 2, "RabbitLevel", 2, 40, "Hunt Two Stegosaurus's by sniper gun.",
     "Level3", true},
    {"Stag", "StagLevelSelection", "Staglevel", 3, "RabbitLevel", 2, 40, "Hunt Two Stegosaurus's by sniper gun.",
     "Level5", true},
    {"Stag", "StagLevelSelection", "Staglevel", 4, "RabbitLevel", 3, 50, "Hunt Three Stegosaurus's by sniper gun.",
     "Level5", true},
    {"Stag", "StagLevelSelection", "Staglevel", 5, nullptr, 4, 60, "Hunt Four Stegosaurus's by sniper gun.", "Level3",
     true},
    {"Stag", "StagLevelSelection", "Staglevel", 6, "vellevel", 4, 60, "Hunt Four Stegosaurus's by sniper gun.",
     "Level6", true},
    {"Stag", "StagLevelSelection", "Staglevel", 7, "RabbitLevel", 7, 100, "Hunt Seven Stegosaurus's by sniper gun.",
     "Level5", true},
    {"Stag", "StagLevelSelection", "Staglevel", 8, nullptr, 7, 100, "Hunt Seven Stegosaurus's by sniper gun.", "Level3",
     true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 1, "Staglevel", 1, 40, "Hunt One Ankylosaurus by sniper gun.",
     "Level5", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 2, "Staglevel", 3, 60, "Hunt Three Ankylosaurus by sniper gun.",
     "Level5", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 3, nullptr, 2, 40, "Hunt Two Ankylosaurus by sniper gun.",
     "Level2", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 4, "Staglevel", 4, 60, "Hunt Four Ankylosaurus by sniper gun.",
     "Level5", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 5, "Staglevel", 4, 80, "Hunt Four Ankylosaurus by sniper gun.",
     "Level2", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 6, "Staglevel", 6, 100, "Hunt Six Ankylosaurus by sniper gun.",
     "Level5", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 7, "Staglevel", 7, 100, "Hunt Seven Ankylosaurus by sniper gun.",
     "Level5", true},
    {"Rabbit", "RabbitLevelSelection", "RabbitLevel", 8, nullptr, 8, 120, "Hunt Eight Ankylosaurus by sniper gun.",
     "Level2", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 1, "Boarlevel", 2, 40, "Hunt Two Velociraptor's by sniper gun.",
     "Level4", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 2, "Boarlevel", 3, 60, "Hunt Three Velociraptor's by sniper gun.",
     "Level4", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 3, "Boarlevel", 2, 40, "Hunt Two Velociraptor's by sniper gun.",
     "Level1", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 4, "Boarlevel", 3, 60, "Hunt Three Velociraptor's by sniper gun.",
     "Level1", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 5, "Staglevel", 5, 80, "Hunt Five Velociraptor's by sniper gun.",
     "Level6", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 6, "Boarlevel", 5, 80, "Hunt Five Velociraptor's by sniper gun.",
     "Level1", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 7, "Staglevel", 6, 100, "Hunt Six Velociraptor's by sniper gun.",
     "Level6", true},
    {"Wolf", "WolfLevelSelection", "vellevel", 8, "Boarlevel", 7, 120, "Hunt Seven Velociraptor's by sniper gun.",
     "Level1", true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 1, "vellevel", 1, 30, "Hunt One Spinosaurus by sniper gun.", "Level4",
     true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 2, "vellevel", 2, 40, "Hunt Two Spinosaurus's by sniper gun.", "Level4",
     true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 3, "vellevel", 2, 40, "Hunt Two Spinosaurus's by sniper gun.", "Level1",
     true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 4, "vellevel", 4, 60, "Hunt Four Spinosaurus's by sniper gun.",
     "Level4", true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 5, "vellevel", 4, 60, "Hunt Four Spinosaurus by sniper gun.", "Level1",
     true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 6, "vellevel", 5, 80, "Hunt Five Spinosaurus by sniper gun.", "Level1",
     true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 7, "vellevel", 6, 80, "Hunt Six Spinosaurus by sniper gun.", "Level1",
     true},
    {"Boar", "BoarLevelSelection", "Boarlevel", 8, "vellevel", 7, 120, "Hunt Seven Spinosaurus by sniper gun.",
     "Level4", true},
};

// Both the reset and the check walk this list. Every levelKey and otherKey in kRows must appear
// here, or its write would go unchecked.
constexpr const char* kLevelKeys[] = {"Staglevel", "RabbitLevel", "vellevel", "Boarlevel"};

// One host and one preference store serve all 32 rows, so whatever a press leaves behind is still
// there for the next row; the start of each pass therefore sets every value that is checked later.
// A failed ASSERT ends the whole test, while a failed EXPECT lets the remaining rows run.
TEST(LevelButtons, EveryButtonWritesItsKeysAndMissionAndLoadsItsScene) {
  rt::Log::SetEcho(false);
  // The process id keeps test processes running at the same time out of each other's directory.
  const auto dir = std::filesystem::temp_directory_path() / ("dinoscope-level-buttons-" + std::to_string(::getpid()));
  // Process ids get reused, so a directory left by an earlier run is removed before the host is
  // given this path.
  std::filesystem::remove_all(dir);
  rt::GameHost host({dir, {}});
  rt::Engine& engine = host.engine();
  // The hunting scenes themselves are not what this test is about: empty stand-ins load fast.
  for (int n = 1; n <= 6; ++n)
    rt::RegisterSceneFile(engine, "Level" + std::to_string(n), DINO_SOURCE_DIR "/tests/scenarios/fixtures/empty.json");
  rt::Prefs::SetInt("LevelCanvas", 1);  // the menu opens on the level canvas

  for (const Row& row : kRows) {
    SCOPED_TRACE(std::string(row.cls) + ".lvel" + std::to_string(row.button));
    // Every level key holds 5 before the press, so each write shows, and so does each key left alone.
    for (const char* key : kLevelKeys) rt::Prefs::SetInt(key, 5);
    // These statics outlive a scene load. Stag lvel1 and lvel2 both expect 2 kills, 40 seconds and
    // the same hint, so without the reset the second row would pass on the first one's values.
    VuvureCounter::totalanimals = 0;
    GUI_Controller::time_Limit = 0;
    GUI_Controller::hint.clear();
    rt::DeviceService& device = rt::Device::Get();
    // Indicator off and style DontShow is the state a row without an indicator must still show
    // after its press, so both are put back before each one.
    device.StopActivityIndicator();
    device.SetActivityIndicatorStyle(rt::IndicatorStyle::DontShow);
    // Brings the menu back after the previous row left its hunting scene active.
    ASSERT_TRUE(engine.LoadSceneNow("MainMenu"));
    engine.Frame(1.0f / 60);

    rt::Object* screen = engine.FindPath(std::string("LevelCanvas/Screens/") + row.screen);
    ASSERT_NE(screen, nullptr);
    rt::Component* c = screen->GetComponent(row.cls);
    ASSERT_NE(c, nullptr);
    // The handler is found by its name, such as "lvel3", and called directly on the component, so
    // the outcome does not depend on a button widget or on which levels are open.
    const rt::HandlerInfo* h = c->classInfo().FindHandler("lvel" + std::to_string(row.button));
    ASSERT_NE(h, nullptr);
    rt::CallHandler(*c, *h, {});

    for (const char* key : kLevelKeys) {
      // For Stag lvel1 this gives Staglevel 0, vellevel -1, and 5 for RabbitLevel and Boarlevel.
      int expected = 5;
      // Wrapped in std::string because comparing two const char* would compare addresses, not
      // text.
      if (std::string(key) == row.levelKey) expected = row.button - 1;
      else if (row.otherKey && std::string(key) == row.otherKey) expected = -1;
      EXPECT_EQ(rt::Prefs::GetInt(key), expected) << key;
    }
    EXPECT_EQ(VuvureCounter::totalanimals, row.kills);
    EXPECT_EQ(GUI_Controller::time_Limit, row.seconds);
    EXPECT_EQ(GUI_Controller::hint, row.hint);
    // No frame has run since the press, so the handler itself must have set the indicator and its
    // style.
    EXPECT_EQ(device.activityIndicatorOn(), row.indicator);
    EXPECT_EQ(device.activityIndicatorStyle(),
              row.indicator ? rt::IndicatorStyle::Small : rt::IndicatorStyle::DontShow);
    // The press only requests the scene; the switch happens in the next Frame, which is why the
    // active scene is checked after it.
    EXPECT_TRUE(engine.loadPending());
    engine.Frame(1.0f / 60);
    EXPECT_EQ(engine.activeScene().name, row.scene);
    // The indicator covers the load, and goes once the hunting scene has run its first frame.
    EXPECT_EQ(device.activityIndicatorOn(), row.indicator);
    // This second frame is what ends the indicator. Merging it with the one above would lose the
    // check that the indicator is still on when the new scene becomes active.
    engine.Frame(1.0f / 60);
    EXPECT_FALSE(device.activityIndicatorOn());
  }
  // The host quits before the directory it was given is deleted.
  host.Quit();
  std::filesystem::remove_all(dir);
}

}  // namespace
