// Facades on an engine without their service: every call answers its neutral value, and the log
// says once that the service is missing, however many calls are made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/anim/animation_service.h"
#include "platform/anim/clip_player.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/widgets.h"

namespace {

// Runs a table of facade calls against engines that lack the service behind them, and compares the
// whole log with one expected line. Each row pairs that line with a function that makes the calls
// and checks the neutral answers itself. The test makes a new current engine per row, clears the
// log, and runs the function three times, so a row's calls must be repeatable on the same engine.
struct Case {
  const char* facade;
  std::string line;  // the one log line
  // Calls the facade on `engine` (current, without the service) and checks the answers.
  std::function<void(rt::Engine& engine)> calls;
};

// The table is built on the first call and kept for the rest of the process, so the reference
// stays valid.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"input", "no InputService: input reads as nothing (no touches, keys or axes)",
       [](rt::Engine&) {
         EXPECT_EQ(rt::Input::touchCount(), 0);
         EXPECT_TRUE(rt::Input::touches().empty());
         EXPECT_EQ(rt::Input::pointerPosition(), rt::Vector2{});
         EXPECT_EQ(rt::Input::pointerDelta(), rt::Vector2{});
         EXPECT_FALSE(rt::Input::pointerHeld() || rt::Input::pointerDown() || rt::Input::pointerUp());
         EXPECT_EQ(rt::Input::GetAxis("Horizontal"), 0.0f);
         EXPECT_FALSE(rt::Input::GetKey(rt::Key::W) || rt::Input::GetKeyDown(rt::Key::W) ||
                      rt::Input::GetKeyUp(rt::Key::W));
         // The lock request has nowhere to be stored, so reading it back must still give false.
         rt::Input::SetCursorLocked(true);
         EXPECT_FALSE(rt::Input::cursorLocked());
         // The screen size is the exception to reading as zero: it falls back to the input
         // service's default dimensions.
         EXPECT_EQ(rt::Screen::width(), rt::InputService::kDefaultWidth);
         EXPECT_EQ(rt::Screen::height(), rt::InputService::kDefaultHeight);
       }},
      {"widgets", "no InputService: input reads as nothing (no touches, keys or axes)",
       [](rt::Engine& engine) {
         // The row runs three times on one engine, so the widget service is added on the first
         // pass only. It is present on purpose: what is missing is the input service it reads
         // from.
         if (!engine.GetService<rt::WidgetService>()) engine.AddService<rt::WidgetService>(engine);
         engine.Frame(1.0f / 60);  // the widgets' input step finds no touches to dispatch
       }},
      {"audio", "no AudioService: sounds are not played",
       [](rt::Engine& engine) {
         rt::AudioListener::SetPause(true);
         EXPECT_FALSE(rt::AudioListener::pause());
         // Each pass creates another speaker, so the single log line also holds across several
         // sources, not just repeated calls on one.
         auto* source = engine.CreateObject("Speaker")->AddComponent<rt::AudioSource>();
         source->Play();
         source->PlayOneShot(nullptr);
         EXPECT_FALSE(source->isPlaying());
       }},
      {"device", "no DeviceService: device calls do nothing and read 0 or \"\"",
       [](rt::Engine&) {
         rt::Device::SetActivityIndicatorStyle(rt::IndicatorStyle::Small);
         rt::Device::StartActivityIndicator();
         rt::Device::StopActivityIndicator();
         rt::Device::OpenURL("https://example.org/");
         rt::Device::SetKeepScreenOn(true);
         rt::Device::SetQualityLevel(3);
         rt::Device::Quit();
         EXPECT_EQ(rt::Device::applicationIdentifier(), "");
         EXPECT_EQ(rt::Device::qualityLevel(), 0);
         EXPECT_EQ(rt::Device::NowTicks(), 0u);
         EXPECT_EQ(rt::Device::NowText(), "");
       }},
      {"physics", "no PhysicsWorld: rays strike nothing and gravity reads 0",
       [](rt::Engine& engine) {
         rt::RaycastHit hit;
         // 7 is a marker that shows a ray without a hit does not write to the caller's result.
         hit.distance = 7;
         EXPECT_FALSE(rt::Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, &hit));
         EXPECT_EQ(hit.distance, 7);  // left as it was
         EXPECT_TRUE(rt::Physics::RaycastAll({0, 10, 0}, {0, -10, 0}).empty());
         EXPECT_EQ(rt::Physics::gravity(), rt::Vector3{});
         EXPECT_EQ(engine.GetService<rt::PhysicsWorld>(), nullptr);  // a query makes no world
       }},
      {"animation", "no AnimationService: clips do not advance",
       [](rt::Engine& engine) {
         auto* player = engine.CreateObject("Body")->AddComponent<rt::ClipPlayer>();
         EXPECT_FALSE(player->IsPlaying("walk"));
         // The player exists but nothing advances it; running a frame shows that the engine copes
         // and that the log still gets one line.
         engine.Frame(1.0f / 60);
       }},
  };
  return cases;
}

TEST(MissingService, EachFacadeAnswersNeutralValuesAndSaysSoOncePerEngine) {
  rt::Log::SetEcho(false);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.facade);
    rt::Engine engine;  // no services at all
    engine.MakeCurrent();
    // Clearing after the engine is made current drops anything its setup logged, so the comparison
    // below sees only the lines from the calls.
    rt::Log::Clear();
    for (int i = 0; i < 3; ++i) c.calls(engine);
    // Comparing the full list catches a missing line, a repeated one and any unrelated message
    // alike.
    EXPECT_EQ(rt::Log::Lines(), std::vector<std::string>{c.line});
  }
  // Another engine without the service hears it again: the note is the engine's, not the process's.
  rt::Engine second;
  // The second engine must be current before the call, because the facade takes its engine from
  // there.
  second.MakeCurrent();
  rt::Log::Clear();
  EXPECT_FALSE(rt::AudioListener::pause());
  EXPECT_EQ(rt::Log::Lines(), std::vector<std::string>{"no AudioService: sounds are not played"});
}

}  // namespace
