// The routine scheduler's wait wheel, and the remembered component lookup.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

#include "platform/core/detail/wait_wheel.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Every wait comes out exactly once, in the first collection whose clock has reached its end,
// whether it ends within the ring, beyond it (overflow), or the clock leaps over many turns.
TEST(WaitWheel, EachWaitIsCollectedOnceAtTheFirstClockPastItsEnd) {
  struct Case {
    const char* name;
    double maxWait;  // waits are 0..maxWait seconds from the clock at which they are queued
    double maxStep;  // the clock moves 0..maxStep seconds between collections
  };
  const Case cases[] = {
      {"frame-sized steps, short waits", 3.0, 1.0 / 30},
      {"waits far beyond the ring", 500.0, 0.5},
      {"clock leaps over whole turns", 200.0, 150.0},
      {"standing clock then leaps", 10.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> wait(1e-4, c.maxWait), step(0.0, c.maxStep);
    rt::WaitWheel wheel;
    std::map<std::uint64_t, double> pending;  // id -> end
    std::vector<rt::PendingWait> due;
    double clock = 0;
    std::uint64_t next = 1;
    for (int round = 0; round < 400; ++round) {
      for (int k = 0; k < 20; ++k) {
        const double until = clock + wait(rng);
        wheel.Push({until, {}, next, 0});
        pending[next++] = until;
      }
      clock += c.maxStep > 0 ? step(rng) : (round % 50 == 49 ? 40.0 : 0.0);
      due.clear();
      wheel.CollectDue(clock, due);
      for (const rt::PendingWait& w : due) {
        auto it = pending.find(w.seq);
        ASSERT_NE(it, pending.end()) << "wait " << w.seq << " came out twice";
        EXPECT_LE(it->second, clock);
        pending.erase(it);
      }
      for (const auto& [id, until] : pending) ASSERT_GT(until, clock) << "wait " << id << " is over but stayed";
      ASSERT_EQ(wheel.size(), pending.size());
    }
  }
}

class Waiter : public rt::Behaviour {
 public:
  std::vector<int>* order = nullptr;
  rt::Routine After(float seconds, int tag) {
    co_await rt::WaitForSeconds(seconds);
    order->push_back(tag);
  }
  rt::Routine AwaitThen(rt::RoutineRef other, int tag) {
    co_await other;
    order->push_back(tag);
  }
  rt::Routine StopMineThenWait(int tag) {
    StopAllRoutines();
    order->push_back(tag);  // it runs on to its next wait
    co_await rt::WaitForSeconds(0.01f);
    order->push_back(tag + 1);
  }
};

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { rt::Log::SetEcho(false); }
  Waiter* Make(const char* name) {
    Waiter* w = nullptr;
    engine.RegisterScene("S", [&] {
      return std::make_unique<rt::FunctionSceneSource>(
          [&](rt::Engine& e, rt::Scene&) { w = e.CreateObject(name)->AddComponent<Waiter>(); });
    });
    EXPECT_TRUE(engine.LoadSceneNow("S"));
    w->order = &order;
    return w;
  }
  rt::Engine engine;
  std::vector<int> order;
};

// Routines whose waits are over in the same frame resume in the order they were started,
// whatever their waits' lengths; a long wait (beyond the wheel's ring) ends on time.
TEST_F(SchedulerTest, DueRoutinesResumeInStartOrderAndLongWaitsEndOnTime) {
  Waiter* w = Make("W");
  engine.Frame(0.1f);
  w->StartRoutine(w->After(0.32f, 1));  // ends at 0.42
  engine.Frame(0.05f);
  w->StartRoutine(w->After(0.22f, 2));   // ends at 0.37: due in the same frame as the first
  w->StartRoutine(w->After(100.0f, 3));  // ends at 100.15
  engine.Frame(0.1f);
  engine.Frame(0.1f);  // clock 0.35
  EXPECT_TRUE(order.empty());
  engine.Frame(0.1f);  // clock 0.45: both due
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  engine.SetTimeScale(400);
  int frames = 0;
  while (order.size() < 3 && frames < 100) {
    engine.Frame(0.1f);  // 40 s of game clock a frame
    ++frames;
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_GE(rt::Time::time(), 100.15);
  EXPECT_LT(rt::Time::time(), 140.15);
  EXPECT_EQ(engine.routineCount(), 0u);
}

// A component that has started and ended many routines still stops every one it has
// running, and a ref to a routine that ended never names the later one in its slot.
TEST_F(SchedulerTest, StoppingReachesEveryRunningRoutineAfterManyHaveEnded) {
  Waiter* w = Make("W");
  Waiter* other = engine.CreateObject("Other")->AddComponent<Waiter>();
  other->order = &order;
  engine.Frame(0.1f);
  rt::RoutineRef first = w->StartRoutine(w->After(0.05f, 0));
  for (int f = 0; f < 300; ++f) {
    w->StartRoutine(w->After(0.05f, 0));                    // each ends in the next frame
    if (f % 7 == 0) w->StartRoutine(w->After(1000.0f, 1));  // runs on
    engine.Frame(0.1f);
  }
  EXPECT_FALSE(first.running());
  rt::RoutineRef theirs = other->StartRoutine(other->After(5.0f, 2));  // may reuse first's slot
  EXPECT_TRUE(theirs.running());
  EXPECT_FALSE(first.running());
  const std::size_t longOnes = (300 + 6) / 7;
  EXPECT_EQ(engine.routineCount(), longOnes + 1);
  order.clear();
  w->StopAllRoutines();
  EXPECT_EQ(engine.routineCount(), 1u);
  engine.SetTimeScale(400);
  for (int f = 0; f < 40; ++f) engine.Frame(0.1f);
  EXPECT_EQ(order, (std::vector<int>{2}));  // none of the long ones came back
  EXPECT_EQ(engine.routineCount(), 0u);
}

// Stopping is one write per component; what the stopped routines were part of still holds:
// their waiters go on at the next routine step, stopped waiters never resume, a routine that
// stops its own component runs on only to its next wait, and a component that takes a
// destroyed one's place in the scheduler runs its own routines and none of the old ones.
TEST_F(SchedulerTest, StoppedRoutinesReleaseTheirWaitersAndNeverComeBack) {
  Waiter* w = Make("W");
  auto make = [&](const char* name) {
    Waiter* x = engine.CreateObject(name)->AddComponent<Waiter>();
    x->order = &order;
    return x;
  };
  Waiter* watcher = make("Watcher");
  Waiter* doomed = make("Doomed");
  engine.Frame(0.1f);
  rt::RoutineRef longOne = w->StartRoutine(w->After(1000.0f, 1));
  watcher->StartRoutine(watcher->AwaitThen(longOne, 2));
  rt::RoutineRef watched = watcher->StartRoutine(watcher->After(0.3f, 3));
  doomed->StartRoutine(doomed->AwaitThen(watched, 4));
  doomed->StartRoutine(doomed->After(0.2f, 5));
  EXPECT_EQ(engine.routineCount(), 5u);

  w->gameObject().SetActive(false);       // stops the long one: its waiter goes on next step
  engine.Destroy(&doomed->gameObject());  // its waiter and its timed routine never resume
  EXPECT_FALSE(longOne.running());
  EXPECT_EQ(engine.routineCount(), 4u);
  engine.Frame(0.1f);
  EXPECT_EQ(order, (std::vector<int>{2}));
  EXPECT_EQ(engine.routineCount(), 1u);  // watched

  Waiter* heir = make("Heir");  // may take the destroyed one's place
  heir->StartRoutine(heir->After(0.05f, 6));
  heir->StartRoutine(heir->StopMineThenWait(7));  // stops the one above and itself
  EXPECT_EQ(engine.routineCount(), 1u);
  for (int f = 0; f < 5; ++f) engine.Frame(0.1f);
  EXPECT_EQ(order, (std::vector<int>{2, 7, 3}));
  heir->StartRoutine(heir->After(0.05f, 8));  // a stop holds only for what started before it
  engine.SetTimeScale(400);
  for (int f = 0; f < 40; ++f) engine.Frame(0.1f);
  EXPECT_EQ(order, (std::vector<int>{2, 7, 3, 8}));
  EXPECT_EQ(engine.routineCount(), 0u);
}

// A remembered lookup answers again after the component it found is destroyed, or one is
// added, and never with the component of another object.
TEST_F(SchedulerTest, ComponentCacheFollowsDestroyedAndAddedComponents) {
  Waiter* w = Make("W");
  rt::Object& o = w->gameObject();
  rt::Object* other = engine.CreateObject("Other");
  rt::ComponentCache<Waiter> cache;
  EXPECT_EQ(cache.Of(&o), w);
  EXPECT_EQ(cache.Of(&o.transform()), w);
  EXPECT_EQ(cache.Of(other), nullptr);
  engine.Destroy(w);
  engine.Frame(0.1f);  // destroyed at the end of the frame
  EXPECT_EQ(cache.Of(&o), nullptr);
  Waiter* again = o.AddComponent<Waiter>();
  EXPECT_EQ(cache.Of(&o), again);
  EXPECT_EQ(cache.Of(static_cast<const rt::Object*>(nullptr)), nullptr);
}

}  // namespace
