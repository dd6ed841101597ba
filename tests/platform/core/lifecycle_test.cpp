// The frame contract, checked with a probe component that records every callback it gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Checks the order of callbacks, the timing of routines and the lifetime of objects by writing
// what happens into this one log and comparing it with the exact sequence expected. A test builds
// a small scene through the fixture's Load, steps the engine by hand with a fixed frame time, and
// reads the log or the components' own counters. The log is global so that components and routines
// can all add to it in true order; it outlives each test, so SetUp empties it. Many tests empty it
// again midway, to look at one step alone.
std::vector<std::string> g_calls;

// Records "<object>.<callback>" for every callback; optional hooks run inside callbacks.
class Probe : public rt::Behaviour {
 public:
  // A hook runs after its callback has been logged, so whatever it sets off appears later in the
  // log.
  std::function<void(Probe&)> onStart, onUpdate, onAwake;
  int updates = 0;
  void Awake() override {
    Rec("Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { Rec("OnEnable"); }
  void Start() override {
    Rec("Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    // Counted before the hook runs, so a hook sees 1 during the first Update.
    ++updates;
    Rec("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Rec("LateUpdate"); }
  void FixedUpdate() override { Rec("FixedUpdate"); }
  void OnGUI() override { Rec("OnGUI"); }
  void OnDisable() override { Rec("OnDisable"); }
  void OnDestroy() override { Rec("OnDestroy"); }
  void Rec(const char* what) { g_calls.push_back(gameObject().name() + "." + what); }
};

// Counts frames only, for routine tests.
class Owner : public rt::Behaviour {
 public:
  int step = 0;
  // Logs when it resumes as well as setting the value, which lets a test place the resumption
  // among the frame callbacks.
  rt::Routine WaitThenSet(float seconds, int value) {
    co_await rt::WaitForSeconds(seconds);
    step = value;
    g_calls.push_back("routine " + std::to_string(value));
  }
  void Update() override { g_calls.push_back(gameObject().name() + ".Update"); }
};

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_calls.clear();
    rt::Log::SetEcho(false);
  }
  // Loads a scene built by `build` as the active scene.
  void Load(std::function<void(rt::Engine&, rt::Scene&)> build, const std::string& name = "Test") {
    // The scene keeps its own copy of the builder and runs it on each load, so locals the builder
    // captures by reference must live as long as the scene may be reloaded.
    engine.RegisterScene(name, [build] { return std::make_unique<rt::FunctionSceneSource>(build); });
    ASSERT_TRUE(engine.LoadSceneNow(name));
  }
  // Keeps entries that contain the filter anywhere. "Late." with its dot picks the object Late and
  // leaves out "A.LateUpdate".
  std::vector<std::string> Calls(std::string_view filter = "") {
    std::vector<std::string> out;
    for (auto& c : g_calls)
      if (filter.empty() || c.find(filter) != std::string::npos) out.push_back(c);
    return out;
  }
  rt::Engine engine;
  static constexpr float kDt = 1.0f / 60.0f;
};

TEST_F(FrameTest, CreationOfAllActiveObjectsComesBeforeAnyStartAndStartBeforeUpdate) {
  Load([](rt::Engine& e, rt::Scene&) {
    e.CreateObject("A")->AddComponent<Probe>();
    rt::Object* b = e.CreateObject("B");
    b->AddComponent<Probe>();
    e.CreateObject("C", b)->AddComponent<Probe>();
    rt::Object* hidden = e.CreateObject("Hidden");
    hidden->AddComponent<Probe>();
    // Switched off while the scene is still being built, before creation callbacks run, so it gets
    // none of them on load.
    hidden->SetActive(false);
  });
  // Awake and OnEnable come as a pair for each object, not as two rounds over all of them.
  EXPECT_EQ(Calls(),
            (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "C.Awake", "C.OnEnable"}));
  g_calls.clear();
  // With two passes the whole round of OnGUI calls is made twice, not each object twice in a row.
  engine.SetGuiPasses(2);
  engine.Frame(kDt);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Start", "B.Start", "C.Start", "A.Update", "B.Update", "C.Update",
                                               "A.LateUpdate", "B.LateUpdate", "C.LateUpdate", "A.OnGUI", "B.OnGUI",
                                               "C.OnGUI", "A.OnGUI", "B.OnGUI", "C.OnGUI"}));
  // An inactive object is created when it is first activated.
  g_calls.clear();
  // A was already created, so it only gets OnDisable; Hidden has never been active and gets Awake
  // first.
  engine.Find("A")->SetActive(false);
  engine.FindPath("Hidden")->SetActive(true);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"A.OnDisable", "Hidden.Awake", "Hidden.OnEnable"}));
}

TEST_F(FrameTest, ObjectActivatedDuringStartStartsInTheSameStep) {
  Load([](rt::Engine& e, rt::Scene&) {
    rt::Object* late = e.CreateObject("Late");
    late->AddComponent<Probe>();
    late->SetActive(false);
    auto* a = e.CreateObject("A")->AddComponent<Probe>();
    // Set after AddComponent yet still in time, because Start waits for the first frame.
    a->onStart = [](Probe& p) { p.gameObject().engine().FindPath("Late")->SetActive(true); };
  });
  g_calls.clear();
  engine.Frame(kDt);
  auto calls = Calls();
  // Frame callbacks run in creation order: "Late" was made first.
  std::vector<std::string> expected{"A.Start", "Late.Awake", "Late.OnEnable", "Late.Start", "Late.Update", "A.Update"};
  // Cuts off the later callbacks of the frame, which are not at issue. Were the log too short, the
  // added empty strings would make the comparison fail.
  calls.resize(expected.size());
  EXPECT_EQ(calls, expected);
}

TEST_F(FrameTest, ObjectActivatedDuringUpdateStartsNextFrame) {
  Load([](rt::Engine& e, rt::Scene&) {
    auto* a = e.CreateObject("A")->AddComponent<Probe>();
    rt::Object* late = e.CreateObject("Late");
    late->AddComponent<Probe>();
    late->SetActive(false);
    a->onUpdate = [](Probe& p) {
      // Only the first Update activates it.
      if (p.updates == 1) p.gameObject().engine().FindPath("Late")->SetActive(true);
    };
  });
  engine.Frame(kDt);
  // The new object gets its creation callbacks at once but no Start, Update or LateUpdate in the
  // rest of this frame.
  EXPECT_EQ(Calls("Late."), (std::vector<std::string>{"Late.Awake", "Late.OnEnable"}));
  g_calls.clear();
  engine.Frame(kDt);
  EXPECT_EQ(Calls("Late.Start").size(), 1u);
  EXPECT_EQ(Calls("Late.Update").size(), 1u);
  EXPECT_EQ(Calls("Late.")[0], "Late.Start");
}

TEST_F(FrameTest, RoutineRunsAtOnceToItsFirstWaitAndResumesAfterTheFrameCallbacks) {
  Owner* owner = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) { owner = e.CreateObject("O")->AddComponent<Owner>(); });
  // Gets Start out of the way, so the frames counted below are all alike.
  engine.Frame(kDt);
  owner->StartRoutine(owner->WaitThenSet(0.5f, 7));
  // The call has returned with the routine held at its wait, so the value is not yet set.
  EXPECT_EQ(owner->step, 0);
  // 0.5 s at 60 fps is 30 frames: the routine resumes in the 30th frame, after its Update.
  for (int i = 0; i < 29; ++i) engine.Frame(kDt);
  EXPECT_EQ(owner->step, 0);
  // Leaves only the 30th frame in the log.
  g_calls.clear();
  engine.Frame(kDt);
  EXPECT_EQ(owner->step, 7);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"O.Update", "routine 7"}));
}

TEST_F(FrameTest, RoutinesStallAtTimeScaleZeroAndNothingSteps) {
  Owner* owner = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) { owner = e.CreateObject("O")->AddComponent<Owner>(); });
  engine.Frame(kDt);
  owner->StartRoutine(owner->WaitThenSet(0.1f, 1));
  engine.SetTimeScale(0);
  double clock = engine.time();
  // Ten seconds of real frames, a hundred times the wait, none of which may count towards it.
  for (int i = 0; i < 600; ++i) engine.Frame(kDt);
  EXPECT_EQ(owner->step, 0);
  EXPECT_EQ(engine.time(), clock);
  EXPECT_EQ(engine.deltaTime(), 0.0f);
  // Just under the ten seconds, to allow for rounding in the sum.
  EXPECT_GT(engine.unscaledTime(), 9.9);
  engine.SetTimeScale(1);
  // The 0.1 s wait takes six frames at 60 fps, and all six are needed because nothing ran down
  // while time stood still.
  for (int i = 0; i < 6; ++i) engine.Frame(kDt);
  EXPECT_EQ(owner->step, 1);
}

TEST_F(FrameTest, ZeroWaitResumesNextFrameAndNextFrameWaitsOneFrame) {
  struct Seq : rt::Behaviour {
    std::vector<std::uint64_t> frames;
    rt::Routine Run() {
      frames.push_back(rt::Time::frameCount());
      co_await rt::WaitForSeconds(0);
      frames.push_back(rt::Time::frameCount());
      co_await rt::NextFrame();
      frames.push_back(rt::Time::frameCount());
    }
  };
  Seq* s = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) { s = e.CreateObject("S")->AddComponent<Seq>(); });
  engine.Frame(kDt);
  s->StartRoutine(s->Run());
  // The routine starts in frame 1, and its two waits end in frames 2 and 3. The third pass reaches
  // frame 4 and shows that nothing more is recorded.
  for (int i = 0; i < 3; ++i) engine.Frame(kDt);
  EXPECT_EQ(s->frames, (std::vector<std::uint64_t>{1, 2, 3}));
}

TEST_F(FrameTest, RoutinesStopOnDeactivateAndDestroyButNotOnDisable) {
  Owner *a = nullptr, *b = nullptr, *c = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) {
    a = e.CreateObject("A")->AddComponent<Owner>();
    b = e.CreateObject("B")->AddComponent<Owner>();
    c = e.CreateObject("C")->AddComponent<Owner>();
  });
  engine.Frame(kDt);
  a->StartRoutine(a->WaitThenSet(0.1f, 1));
  b->StartRoutine(b->WaitThenSet(0.1f, 2));
  c->StartRoutine(c->WaitThenSet(0.1f, 3));
  EXPECT_EQ(engine.routineCount(), 3u);
  // Each owner is stopped in a different way while its routine waits: its object deactivated, its
  // object destroyed, or only the component disabled.
  a->gameObject().SetActive(false);
  engine.Destroy(&b->gameObject());
  c->SetEnabled(false);
  // Ten frames are about 0.17 s, past the 0.1 s that all three were waiting for.
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_EQ(a->step, 0);
  EXPECT_EQ(c->step, 3);
  // Looked up by name because the pointer b is no longer valid once its object is destroyed.
  EXPECT_EQ(engine.Find("B"), nullptr);
  // Finished routines leave the count just as stopped ones do.
  EXPECT_EQ(engine.routineCount(), 0u);
  // Reactivating does not bring a stopped routine back.
  a->gameObject().SetActive(true);
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_EQ(a->step, 0);
}

TEST_F(FrameTest, RepeatedStartsRunSideBySideAndAWaiterResumesWhenItsRoutineEnds) {
  struct Chain : rt::Behaviour {
    int done = 0;
    std::vector<std::string> order;
    rt::Routine Inner() {
      co_await rt::WaitForSeconds(0.1f);
      order.push_back("inner");
    }
    rt::Routine Outer() {
      // Waits on the inner routine itself, not on a time, so "outer" can only follow "inner".
      co_await StartRoutine(Inner());
      order.push_back("outer");
    }
    rt::Routine Count() {
      co_await rt::WaitForSeconds(0.05f);
      ++done;
    }
  };
  Chain* ch = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) { ch = e.CreateObject("C")->AddComponent<Chain>(); });
  engine.Frame(kDt);
  ch->StartRoutine(ch->Outer());
  // Each start comes one frame after the last, while the earlier ones are still in their 0.05 s
  // wait of about three frames. If a new start replaced the old one, only one would finish.
  for (int i = 0; i < 3; ++i) {
    ch->StartRoutine(ch->Count());
    engine.Frame(kDt);
  }
  for (int i = 0; i < 10; ++i) engine.Frame(kDt);
  EXPECT_EQ(ch->done, 3);
  EXPECT_EQ(ch->order, (std::vector<std::string>{"inner", "outer"}));
}

TEST_F(FrameTest, InvokeCallsAHandlerByNameAfterScaledSeconds) {
  struct Target : rt::Behaviour {
    bool called = false;
    void overmethod() { called = true; }
    // Invoke is given a string, and this is where that string is tied to the method.
    static void Reflect(rt::ClassBuilder<Target>& c) { c.Handler("overmethod", &Target::overmethod); }
  };
  Target* t = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) { t = e.CreateObject("T")->AddComponent<Target>(); });
  engine.Frame(kDt);
  t->Invoke("overmethod", 0.5f);
  // 29 frames are just short of 0.5 s; the next one completes it.
  for (int i = 0; i < 29; ++i) engine.Frame(kDt);
  EXPECT_FALSE(t->called);
  engine.Frame(kDt);
  EXPECT_TRUE(t->called);
}

TEST_F(FrameTest, DestroyIsDeferredToTheEndOfTheFrameAndDelayedDestroyWaitsScaledTime) {
  Load([](rt::Engine& e, rt::Scene&) {
    auto* killer = e.CreateObject("Killer")->AddComponent<Probe>();
    e.CreateObject("Victim")->AddComponent<Probe>();
    e.CreateObject("Later")->AddComponent<Probe>();
    killer->onUpdate = [](Probe& p) {
      // Later frames must not ask again, as Victim is gone by then.
      if (p.updates != 1) return;
      rt::Engine& en = p.gameObject().engine();
      en.Destroy(en.Find("Victim"));
      en.Destroy(en.Find("Later"), 1.0f);
      // Still there until the end of the frame.
      EXPECT_NE(en.Find("Victim"), nullptr);
    };
  });
  g_calls.clear();
  // OnGUI shows up twice below for this one frame, since two passes are made when none are set.
  engine.Frame(kDt);
  // The victim still got its frame callbacks in the frame of the destroy.
  EXPECT_EQ(Calls("Victim."),
            (std::vector<std::string>{"Victim.Start", "Victim.Update", "Victim.LateUpdate", "Victim.OnGUI",
                                      "Victim.OnGUI", "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_EQ(engine.Find("Victim"), nullptr);
  // Asked for at 1/60 s with a delay of 1 s: gone at the end of frame 61, when the clock passes 61/60.
  for (int i = 0; i < 59; ++i) engine.Frame(kDt);
  // After 60 frames the clock stands at about 60/60 s, still short of the 61/60 that is due.
  EXPECT_NE(engine.Find("Later"), nullptr);
  engine.Frame(kDt);
  EXPECT_EQ(engine.Find("Later"), nullptr);
}

TEST_F(FrameTest, AComponentDestroyedTwiceInAFrameIsDestroyedOnce) {
  Load([](rt::Engine& e, rt::Scene&) {
    rt::Object* o = e.CreateObject("Target");
    o->AddComponent<Probe>();
    o->AddComponent<Owner>();
  });
  rt::Object* target = engine.Find("Target");
  auto* probe = target->GetComponent<Probe>();
  // Set after loading, which is early enough because no frame has run yet.
  probe->onUpdate = [](Probe& p) {
    p.gameObject().engine().Destroy(&p);  // two hits in one frame, say
    p.gameObject().engine().Destroy(&p);
  };
  g_calls.clear();
  engine.Frame(kDt);
  EXPECT_EQ(Calls("OnDestroy"), std::vector<std::string>{"Target.OnDestroy"});
  // Only the probe goes; its object and the other component stay.
  ASSERT_EQ(target->components().size(), 1u);
  EXPECT_NE(target->GetComponent<Owner>(), nullptr);
  // Runs the object once more without the probe, in case anything still refers to it.
  engine.Frame(kDt);
}

// One field for each kind of reference the tests follow: an object, a transform, a component and a
// list, with a plain number beside them.
struct Holder : rt::Behaviour {
  rt::Object* target = nullptr;
  rt::Transform* point = nullptr;
  Holder* other = nullptr;
  std::vector<rt::Transform*> route;
  int value = 0;
  // All five fields are registered, so the tests below deal only with fields the engine has been
  // told about.
  static void Reflect(rt::ClassBuilder<Holder>& c) {
    c.Field("target", &Holder::target);
    c.Field("point", &Holder::point);
    c.Field("other", &Holder::other);
    c.Field("route", &Holder::route);
    c.Field("value", &Holder::value);
  }
};

TEST_F(FrameTest, ReferencesToADestroyedObjectReadAsNull) {
  Holder* h = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) {
    rt::Object* victim = e.CreateObject("Victim");
    auto* vh = victim->AddComponent<Holder>();
    h = e.CreateObject("H")->AddComponent<Holder>();
    h->target = victim;
    h->point = &victim->transform();
    h->other = vh;
    // One entry that will be destroyed and one that will live, to show that each is handled
    // separately.
    h->route = {&victim->transform(), &h->transform()};
  });
  engine.Destroy(engine.Find("Victim"));
  engine.Frame(kDt);
  EXPECT_EQ(h->target, nullptr);
  EXPECT_EQ(h->point, nullptr);
  EXPECT_EQ(h->other, nullptr);
  // The entry is set to null in place, not removed, so the index of the live one does not change.
  EXPECT_EQ(h->route[0], nullptr);
  EXPECT_EQ(h->route[1], &h->transform());
}

TEST_F(FrameTest, InstantiateCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
  Load([&](rt::Engine& e, rt::Scene&) {
    rt::Object* creature = e.CreateObject("Wolf");
    rt::Object* head = e.CreateObject("Head", creature);
    auto* h = creature->AddComponent<Holder>();
    h->target = head;
    h->value = 5;
    // Lies outside the tree that is copied, so there is no copy of it to point at.
    h->point = &e.CreateObject("Outside")->transform();
  });
  // Taken before copying, while only one object has this name.
  rt::Object* original = engine.Find("Wolf");
  rt::Object* copy = engine.Instantiate(*original, {10, 0, 0}, rt::Quaternion::identity());
  auto* ch = copy->GetComponent<Holder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->value, 5);
  // The copy points at its own head, not at the original's.
  EXPECT_EQ(ch->target, copy->FindChild("Head"));
  // A reference out of the tree is kept as it was.
  EXPECT_EQ(ch->point, &engine.Find("Outside")->transform());
  EXPECT_EQ(copy->transform().position(), (rt::Vector3{10, 0, 0}));
  // The copy's name gets no suffix, so both objects are now called Wolf.
  EXPECT_EQ(copy->name(), "Wolf");
}

TEST_F(FrameTest, ReloadingTheSceneRebuildsItWhileASurvivingObjectKeepsItsState) {
  struct Survivor : rt::Behaviour {
    int ticks = 0;
    void Update() override { ++ticks; }
  };
  int builds = 0;
  Load([&](rt::Engine& e, rt::Scene&) {
    ++builds;
    rt::Object* h = e.CreateObject("Holder");
    h->AddComponent<Holder>()->value = 1;
    // Made by the first build only; otherwise the reload would add a second one beside the
    // survivor.
    if (builds == 1) {
      rt::Object* s = e.CreateObject("Survivor");
      s->AddComponent<Survivor>();
      e.DontDestroyOnLoad(s);
    }
  });
  engine.Frame(kDt);
  // A change made during play, which the rebuild must not carry over.
  engine.Find("Holder")->GetComponent<Holder>()->value = 99;
  engine.Frame(kDt);
  engine.LoadScene("Test");  // asked for outside a frame: happens at the end of the next one
  EXPECT_EQ(builds, 1);
  engine.Frame(kDt);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.activeScene().name, "Test");
  EXPECT_EQ(engine.Find("Holder")->GetComponent<Holder>()->value, 1);
  auto* s = engine.Find("Survivor")->GetComponent<Survivor>();
  // Two frames before the request and the one that ended in the reload: the object neither missed
  // an Update nor started again from 0.
  EXPECT_EQ(s->ticks, 3);
  engine.Frame(kDt);
  EXPECT_EQ(s->ticks, 4);
}

TEST_F(FrameTest, AnUnknownSceneLeavesTheCurrentOneAndSaysWhy) {
  Load([](rt::Engine& e, rt::Scene&) { e.CreateObject("Keep"); });
  EXPECT_FALSE(engine.LoadSceneNow("Nowhere"));
  // The failed load has not torn down the scene that was there.
  EXPECT_NE(engine.Find("Keep"), nullptr);
  EXPECT_EQ(rt::Log::Count("scene \"Nowhere\" is not registered"), 1);
}

TEST_F(FrameTest, PhysicsStepsFollowScaledTime) {
  Load([](rt::Engine& e, rt::Scene&) { e.CreateObject("P")->AddComponent<Probe>(); });
  engine.Frame(0.05f);  // 2 steps, 0.01 left over
  engine.Frame(0.05f);  // 0.06 -> 3 steps
  // 0.1 s in all at 0.02 s a step. If the 0.01 left over were dropped, it would be 2 + 2 = 4.
  EXPECT_EQ(Calls("FixedUpdate").size(), 5u);
  engine.SetTimeScale(0);
  engine.Frame(0.05f);
  // No step is owed for time that passes at scale zero.
  EXPECT_EQ(Calls("FixedUpdate").size(), 5u);
  // A long frame is clamped to 0.1 s.
  engine.SetTimeScale(1);
  engine.Frame(5.0f);
  // Five seconds were passed in, yet the frame advances by a tenth of one.
  EXPECT_NEAR(engine.deltaTime(), 0.1f, 1e-6f);
}

TEST_F(FrameTest, MessagesByNameReachEveryComponentWithThatHandler) {
  struct Gun : rt::Behaviour {
    int zoomOff = 0, shots = 0;
    void diszoom() { ++zoomOff; }
    void Shoot() { ++shots; }
    // Messages are matched against these names, so a method not listed here cannot be reached by
    // one.
    static void Reflect(rt::ClassBuilder<Gun>& c) { c.Handler("diszoom", &Gun::diszoom).Handler("Shoot", &Gun::Shoot); }
  };
  Gun *g1 = nullptr, *g2 = nullptr;
  Load([&](rt::Engine& e, rt::Scene&) {
    rt::Object* o = e.CreateObject("Rig");
    g1 = o->AddComponent<Gun>();
    g2 = o->AddComponent<Gun>();
    o->AddComponent<Probe>();
  });
  rt::Object* rig = engine.Find("Rig");
  // The result is the number of components that took the message: both guns, while the probe has
  // no such handler.
  EXPECT_EQ(rig->SendMessage("diszoom"), 2);
  // A name that nobody handles is no error and simply reaches none.
  EXPECT_EQ(rig->SendMessage("Zoom"), 0);
  EXPECT_EQ(g1->zoomOff + g2->zoomOff, 2);
}

}  // namespace
