// The input service: events land at the next input step, touch phases age frame by frame,
// the primary pointer, keys, axes, refused events and the facade without a service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace {

using rt::Key;
using rt::TouchPhase;
using rt::Vector2;

// Drives one engine with an input service. A test queues events on the service, runs Frame() so
// that they land, then reads the outcome through the static rt::Input facade or from the service
// itself. A queued change is invisible until a frame has run, so the number of Frame() calls
// between an event and its check is part of what is tested.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    input = engine.AddService<rt::InputService>();
  }
  // The tests count these steps rather than seconds: one call moves a phase, or a line of waiting
  // changes, on by one.
  void Frame() { engine.Frame(1.0f / 60); }
  // A finger the service no longer knows reads "gone", so one string comparison covers both a
  // phase and its absence, and a failure prints a readable name.
  std::string Phase(int finger) {
    const rt::Touch* t = input->FindTouch(finger);
    return t ? rt::TouchPhaseName(t->phase) : "gone";
  }
  rt::Engine engine;
  rt::InputService* input = nullptr;
};

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
  ASSERT_TRUE(input->BeginTouch(3, {100, 200}));
  EXPECT_EQ(rt::Input::touchCount(), 0) << "nothing changes before the next input step";
  Frame();
  ASSERT_EQ(rt::Input::touchCount(), 1);
  rt::Touch t = rt::Input::GetTouch(0);
  EXPECT_EQ(t.fingerId, 3);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  EXPECT_EQ(t.position, (Vector2{100, 200}));
  EXPECT_EQ(t.deltaPosition, (Vector2{}));

  // Began lasts a single frame: with no new event the finger turns Stationary by itself.
  Frame();
  EXPECT_EQ(Phase(3), "Stationary");

  input->MoveTouch(3, {110, 200});
  input->MoveTouch(3, {130, 195});  // two moves in one frame add up
  // The steps are (10, 0) and (20, -5), measured from the position of the last frame, which gives
  // (30, -5).
  Frame();
  EXPECT_EQ(Phase(3), "Moved");
  EXPECT_EQ(rt::Input::GetTouch(0).deltaPosition, (Vector2{30, -5}));
  // The delta belongs to one frame; without a new move it must fall back to zero instead of
  // keeping its last value.
  Frame();
  EXPECT_EQ(Phase(3), "Stationary");
  EXPECT_EQ(rt::Input::GetTouch(0).deltaPosition, (Vector2{}));

  // The lift carries its own position, and the touch stays readable for one frame as Ended before
  // it leaves the list.
  input->EndTouch(3, {140, 195});
  Frame();
  EXPECT_EQ(Phase(3), "Ended");
  EXPECT_EQ(rt::Input::GetTouch(0).position, (Vector2{140, 195}));
  Frame();
  EXPECT_EQ(Phase(3), "gone");
  EXPECT_EQ(rt::Input::touchCount(), 0);
}

TEST_F(InputTest, DownAndUpQueuedTogetherStillTakeTwoFrames) {
  // A quick tap between two frames must still be seen going down, then lifting.
  input->BeginTouch(0, {5, 5});
  input->MoveTouch(0, {6, 5});
  input->EndTouch(0, {7, 5});
  // Finger 1 is queued behind three events of finger 0 and still goes down in the first frame: one
  // finger's waiting changes do not hold up another's.
  input->BeginTouch(1, {50, 50});
  Frame();
  EXPECT_EQ(Phase(0), "Began");
  EXPECT_EQ(Phase(1), "Began");
  // The move to 6 and the lift at 7 both wait, so the first frame still shows the place of the
  // down.
  EXPECT_EQ(rt::Input::GetTouch(0).position, (Vector2{5, 5}));
  Frame();
  EXPECT_EQ(Phase(0), "Ended");
  EXPECT_EQ(rt::Input::GetTouch(0).position, (Vector2{7, 5}));
  EXPECT_EQ(Phase(1), "Stationary");
  Frame();
  EXPECT_EQ(Phase(0), "gone");
  // The same finger may go down again once lifted; order of touches is the order they began.
  input->BeginTouch(0, {1, 1});
  Frame();
  ASSERT_EQ(rt::Input::touchCount(), 2);
  // Finger 1 stayed down throughout and so comes first; the index given to GetTouch is a place in
  // the list, not a finger id.
  EXPECT_EQ(rt::Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(rt::Input::GetTouch(1).fingerId, 0);
}

TEST_F(InputTest, ManyWaitingChangesApplyOneAFrameInTheirOrderAndAreBounded) {
  // Two fingers going down behind their own taps: each goes down in the frame its line reaches
  // it, and the touches keep the order they began in, as their downs were queued.
  input->BeginTouch(3, {1, 1});
  input->EndTouch(3, {1, 1});
  input->BeginTouch(4, {2, 2});
  input->EndTouch(4, {2, 2});
  input->BeginTouch(4, {20, 20});
  input->BeginTouch(3, {10, 10});
  for (int i = 0; i < 5; ++i) input->MoveTouch(3, {10.0f + i, 10});  // only the last one's position is left
  // Frame one shows both first downs, frame two both lifts, and frame three both second downs,
  // with finger 4 ahead because its second down was queued first.
  Frame();
  Frame();
  Frame();
  ASSERT_EQ(rt::Input::touchCount(), 2);
  EXPECT_EQ(rt::Input::GetTouch(0).fingerId, 4);
  EXPECT_EQ(Phase(3), "Began");
  Frame();
  EXPECT_EQ(Phase(3), "Moved");
  // The five moves run from x = 10 to x = 14 and collapse into one change, so the delta from the
  // down at 10 is 4.
  EXPECT_EQ(input->FindTouch(3)->deltaPosition, (Vector2{4, 0}));
  // A key pressed and let go 600 times at once: the changes wait in line, one a frame, and the
  // line holds at most kMaxWaiting of them; more are refused and say why.
  std::string why;
  std::size_t taken = 0;
  // Counts whole down and up pairs. 512 pairs make 1024 changes, so the down of the 513th pair is
  // refused and ends the loop well before 600.
  for (int i = 0; i < 600 && input->KeyDown(Key::R, &why) && input->KeyUp(Key::R, &why); ++i) taken += 2;
  EXPECT_EQ(taken, rt::InputService::kMaxWaiting);
  EXPECT_EQ(why, "1024 changes of key R wait for their frames already");
  for (std::size_t f = 0; f < rt::InputService::kMaxWaiting; ++f) {
    Frame();
    // Even frames apply a down and odd frames an up, which proves that no change was merged or
    // dropped while waiting.
    ASSERT_EQ(rt::Input::GetKeyDown(Key::R), f % 2 == 0) << f;
    ASSERT_EQ(rt::Input::GetKeyUp(Key::R), f % 2 == 1) << f;
  }
  Frame();
  EXPECT_FALSE(rt::Input::GetKey(Key::R) || rt::Input::GetKeyUp(Key::R));
  // With the line drained there is room again, so the refusal was not permanent.
  EXPECT_TRUE(input->KeyDown(Key::R));
}

TEST_F(InputTest, CanceledTouchLeavesAfterOneFrame) {
  input->BeginTouch(2, {1, 1});
  Frame();
  input->CancelTouch(2);
  Frame();
  EXPECT_EQ(Phase(2), "Canceled");
  Frame();
  EXPECT_EQ(Phase(2), "gone");
}

TEST_F(InputTest, ContradictoryEventsAreRefusedWithAReason) {
  // No frame is run before the cases below, so finger 1, the pointer and Space are down only in
  // the queue; the refusals must come from there.
  input->BeginTouch(1, {0, 0});
  input->PointerDown({0, 0});
  input->KeyDown(Key::Space);
  struct Case {
    // Takes the string that receives the reason, so one loop can run calls with different
    // arguments.
    std::function<bool(std::string*)> event;
    const char* why;
  };
  const Case cases[] = {
      {[&](std::string* w) {
         return input->BeginTouch(1, {0, 0}, w);
       },
       "finger 1 is already down"},
      {[&](std::string* w) {
         return input->BeginTouch(-1, {0, 0}, w);
       },
       "finger ids are 0 and up, got -1"},
      {[&](std::string* w) {
         return input->MoveTouch(7, {0, 0}, w);
       },
       "finger 7 is not down"},
      {[&](std::string* w) {
         return input->EndTouch(7, {0, 0}, w);
       },
       "finger 7 is not down"},
      {[&](std::string* w) { return input->CancelTouch(7, w); }, "finger 7 is not down"},
      {[&](std::string* w) {
         return input->PointerDown({0, 0}, w);
       },
       "the pointer is already down"},
      {[&](std::string* w) { return input->KeyDown(Key::Space, w); }, "key Space is already down"},
      {[&](std::string* w) { return input->KeyUp(Key::W, w); }, "key W is not down"},
      {[&](std::string* w) { return input->KeyDown(Key::None, w); }, "no such key"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(c.event(&why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
  // Checked against what is queued, not what this frame shows: lifting the queued finger is fine.
  EXPECT_TRUE(input->EndTouch(1, {0, 0}));
  EXPECT_TRUE(input->PointerUp({0, 0}));
  std::string why;
  EXPECT_FALSE(input->PointerUp({0, 0}, &why));
  EXPECT_EQ(why, "the pointer is not down");
  // The first frame lands the downs and the second the lifts queued behind them.
  Frame();
  Frame();
  EXPECT_EQ(Phase(1), "Ended");
  EXPECT_FALSE(rt::Input::pointerHeld());
}

TEST_F(InputTest, PrimaryPointerIsTheMouseOrTheFirstTouch) {
  input->PointerMove({10, 10});
  Frame();
  EXPECT_EQ(rt::Input::pointerPosition(), (Vector2{10, 10}));
  EXPECT_FALSE(rt::Input::pointerHeld());
  // The pointer starts at the origin, so its first move counts in full as a delta.
  EXPECT_EQ(rt::Input::pointerDelta(), (Vector2{10, 10}));

  input->PointerDown({20, 10});
  input->PointerMove({25, 10});  // waits for the next frame: the button changed this frame
  Frame();
  EXPECT_TRUE(rt::Input::pointerDown());
  EXPECT_TRUE(rt::Input::pointerHeld());
  EXPECT_EQ(rt::Input::pointerPosition(), (Vector2{20, 10}));
  Frame();
  EXPECT_FALSE(rt::Input::pointerDown());
  EXPECT_EQ(rt::Input::pointerDelta(), (Vector2{5, 0}));
  input->PointerUp({25, 10});
  Frame();
  EXPECT_TRUE(rt::Input::pointerUp());
  EXPECT_FALSE(rt::Input::pointerHeld());
  // A lifted mouse button stays among the contacts for the frame that shows it as Ended, as a
  // finger does.
  ASSERT_EQ(input->contacts().size(), 1u);
  EXPECT_EQ(input->contacts()[0].id, rt::Contact::kMouseId);
  EXPECT_EQ(input->contacts()[0].phase, TouchPhase::Ended);

  // On a touch screen the first finger drives the pointer.
  input->BeginTouch(4, {300, 400});
  Frame();
  EXPECT_TRUE(rt::Input::pointerDown());
  EXPECT_EQ(rt::Input::pointerPosition(), (Vector2{300, 400}));
  input->MoveTouch(4, {290, 400});
  Frame();
  EXPECT_TRUE(rt::Input::pointerHeld());
  EXPECT_EQ(rt::Input::pointerDelta(), (Vector2{-10, 0}));
  input->EndTouch(4, {290, 400});
  Frame();
  EXPECT_TRUE(rt::Input::pointerUp());
  EXPECT_FALSE(rt::Input::pointerHeld());
  // The ended mouse contact is gone by now, and a touch contact carries its finger id.
  EXPECT_TRUE(input->contacts().size() == 1 && input->contacts()[0].id == 4);
}

TEST_F(InputTest, KeysGoDownHoldAndLift) {
  input->KeyDown(Key::LeftShift);
  input->KeyUp(Key::LeftShift);
  Frame();
  EXPECT_TRUE(rt::Input::GetKeyDown(Key::LeftShift));
  EXPECT_TRUE(rt::Input::GetKey(Key::LeftShift));
  EXPECT_FALSE(rt::Input::GetKeyUp(Key::LeftShift));
  Frame();
  EXPECT_FALSE(rt::Input::GetKeyDown(Key::LeftShift));
  // In the frame of the lift the key already counts as not held; only GetKeyUp reports it.
  EXPECT_FALSE(rt::Input::GetKey(Key::LeftShift));
  EXPECT_TRUE(rt::Input::GetKeyUp(Key::LeftShift));
  Frame();
  EXPECT_FALSE(rt::Input::GetKeyUp(Key::LeftShift));
  // Count is the end marker of the enum, not a key, and must read as not held.
  EXPECT_FALSE(rt::Input::GetKey(Key::Count));
}

TEST_F(InputTest, KeyNamesRoundTripIgnoringCase) {
  // Walks the enum by number, so a key added later is covered too and fails here if its name does
  // not read back as itself.
  for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
    Key k = static_cast<Key>(i), back = Key::None;
    ASSERT_TRUE(rt::KeyFromName(rt::KeyName(k), &back)) << rt::KeyName(k);
    EXPECT_EQ(back, k);
  }
  Key k = Key::None;
  EXPECT_TRUE(rt::KeyFromName("leftshift", &k));
  EXPECT_EQ(k, Key::LeftShift);
  // Part of a key's name is not enough, even though case is ignored.
  EXPECT_FALSE(rt::KeyFromName("Shift", &k));
}

TEST_F(InputTest, AxesHoldTheirValueAndUnknownNamesAreReportedOnce) {
  input->SetAxis("Horizontal", 0.5f);
  EXPECT_EQ(rt::Input::GetAxis("Horizontal"), 0);
  Frame();
  // The second frame shows that an axis keeps its value without being set again.
  Frame();
  EXPECT_EQ(rt::Input::GetAxis("Horizontal"), 0.5f);
  // A standard axis that was never set reads 0 silently; the single log line expected below
  // belongs to the misspelt name, asked for twice.
  EXPECT_EQ(rt::Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(rt::Input::GetAxis("Horizonal"), 0);
  EXPECT_EQ(rt::Input::GetAxis("Horizonal"), 0);
  EXPECT_EQ(rt::Log::Count("input axis \"Horizonal\" is not a standard axis and was never set; it reads 0"), 1);
  EXPECT_EQ(rt::Log::Lines().size(), 1u);
}

TEST_F(InputTest, BackendIsPolledAtTheInputStep) {
  struct OneTap : rt::InputBackend {
    int polls = 0;
    void Poll(rt::InputService& in) override {
      if (polls++ == 0) in.BeginTouch(0, {1, 2});
    }
  };
  auto backend = std::make_unique<OneTap>();
  // The service takes over the backend, so a plain pointer is kept to read the poll count
  // afterwards.
  OneTap* raw = backend.get();
  input->SetBackend(std::move(backend));
  Frame();
  EXPECT_EQ(raw->polls, 1);
  EXPECT_EQ(rt::Input::touchCount(), 1) << "what the backend pushes counts in the same step";
}

TEST(InputFacade, NeutralWithoutAServiceAndScreenSize) {
  rt::Log::SetEcho(false);
  rt::Log::Clear();
  rt::Engine bare;
  EXPECT_EQ(rt::Input::touchCount(), 0);
  EXPECT_FALSE(rt::Input::pointerHeld());
  // An index out of range yields a placeholder touch with finger id -1 and a log line, not a
  // failure.
  EXPECT_EQ(rt::Input::GetTouch(0).fingerId, -1);
  EXPECT_EQ(rt::Log::Count("Input::GetTouch(0): there are 0 touches"), 1);
  EXPECT_EQ(rt::Screen::width(), 1280);
  EXPECT_EQ(rt::Screen::height(), 720);

  auto* input = bare.AddService<rt::InputService>();
  input->SetScreenSize(1920, 1080);
  EXPECT_EQ(rt::Screen::width(), 1920);
  // A size with one bad side is refused whole, so the earlier 1920 stays.
  input->SetScreenSize(0, 1080);
  EXPECT_EQ(rt::Screen::width(), 1920);
  EXPECT_EQ(rt::Log::Count("screen size 0x1080 refused: both must be at least 1"), 1);
}

}  // namespace
