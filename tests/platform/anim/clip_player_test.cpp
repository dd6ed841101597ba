// Clip players on the sample creature: play and cross-fade rules, time scale, posed parts,
// model files, and the animator's parameters.
#include <gtest/gtest.h>

#include <utility>

#include "platform/anim/animation_service.h"
#include "platform/anim/animator.h"
#include "platform/anim/clip_player.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Runs a clip player inside a real engine, one fixed frame at a time, and compares its clip time
// and the posed parts with values worked out from the sample model's keys. The fixture registers a
// scene that builds one creature. A test calls Load first, because that fills in the player
// pointer, then steps time with Frames and reads parts through Part. The model-file tests need no
// engine: they parse text or load a file directly and check the resulting model, the exact error
// text, or sampled tracks.
constexpr float kDt = 1.0f / 60.0f;

class ClipTest : public ::testing::Test {
 protected:
  // The log is static and outlives a test, so it is cleared here; otherwise a warning count could
  // include lines from an earlier test. The scene is only registered at this point. Its builder
  // runs on Load, which is why player stays null until then.
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    service = engine.AddService<rt::AnimationService>(engine);
    model = engine.FindAsset<rt::Model>("Stegosaurus");
    ASSERT_NE(model, nullptr) << "the sample model loads from assets/models";
    engine.RegisterScene("Test", [this] {
      // The builder reads model and startClip through the captured fixture at load time, so a test
      // that wants another start clip must set startClip before Load. The parts are built before
      // the player is added and given its model.
      return std::make_unique<rt::FunctionSceneSource>([this](rt::Engine& e, rt::Scene&) {
        rt::Object* stag = e.CreateObject("Stag");
        rt::BuildModelParts(*stag, *model);
        player = stag->AddComponent<rt::ClipPlayer>();
        player->model = model;
        player->clip = startClip;
      });
    });
  }
  void Load() { ASSERT_TRUE(engine.LoadSceneNow("Test")); }
  // Steps whole frames of 1/60 s, so 15 frames are 0.25 s of unscaled time.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  // Dereferences the result of Find without a check, so the path must name an existing part below
  // the creature. For a part that may be gone, call Find and compare with null, as the
  // destroyed-head test does.
  rt::Transform& Part(const char* path) { return *player->transform().Find(path); }
  // Compares rotations by the angle between them, not by components, so one small tolerance covers
  // rounding in any axis.
  static float AngleTo(const rt::Transform& t, rt::Vector3 euler) {
    return rt::Quaternion::Angle(t.localRotation(), rt::Quaternion::Euler(euler));
  }

  // The engine is a member, so every test gets a fresh one. The pointers below it are borrowed
  // from that engine and its scene and are not deleted here.
  rt::Engine engine;
  rt::AnimationService* service = nullptr;
  rt::Model* model = nullptr;
  rt::ClipPlayer* player = nullptr;
  std::string startClip = "walk";
};

TEST_F(ClipTest, StartClipPlaysAndPartsFollowItsKeys) {
  Load();
  EXPECT_EQ(player->playingClip(), "walk");
  EXPECT_TRUE(player->IsPlaying("walk"));
  Frames(15);  // 0.25 s: legs pass the vertical, body at the top of its bob
  // The walk clip is 1 s long, so its normalized time equals its time in seconds: 15 frames give
  // 0.25.
  EXPECT_NEAR(player->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_LT(AngleTo(Part("Body/LegFL"), {0, 0, 0}), 0.05f);
  EXPECT_NEAR(Part("Body").localPosition().y, 1.25f, 1e-4f);
  Frames(15);  // 0.5 s: front-left leg fully back, front-right fully forward
  EXPECT_LT(AngleTo(Part("Body/LegFL"), {-20, 0, 0}), 0.05f);
  EXPECT_LT(AngleTo(Part("Body/LegFR"), {20, 0, 0}), 0.05f);
  // Parts not keyed by the clip keep their rest pose.
  EXPECT_NEAR(Part("Body/Head").localPosition().z, 1.6f, 1e-5f);
}

TEST_F(ClipTest, ReplayingThePlayingClipRunsOnAnotherClipRewinds) {
  Load();
  Frames(30);
  // A rewind here would leave the time at one frame, about 0.017 s, after the next step. Running
  // on gives 31 frames, about 0.517 s.
  player->Play("walk");
  Frames(1);
  EXPECT_NEAR(player->time(), 31 * kDt, 1e-4f) << "replaying the playing clip must not rewind it";
  player->Play("idle");
  EXPECT_EQ(player->playingClip(), "idle");
  EXPECT_FALSE(player->IsPlaying("walk"));
  EXPECT_FLOAT_EQ(player->time(), 0);
  Frames(60);  // idle is 2 s long: halfway, the head is fully lowered
  EXPECT_NEAR(player->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_LT(AngleTo(Part("Body/Head"), {25, 0, 0}), 0.05f);
}

// A remembered clip name replays the playing clip without rewinding it, switches to another
// clip as a plain play does, and follows a model whose clips changed places.
TEST_F(ClipTest, ARememberedClipNameReplaysSwitchesAndFollowsClipsThatChangedPlaces) {
  // The names are static, so they keep what they remember between calls. That makes the later swap
  // of clips a real test of whether a remembered index is checked again.
  static const rt::ClipName kWalk{"walk"}, kIdle{"idle"};
  Load();
  Frames(30);
  player->Play(kWalk);
  Frames(1);
  EXPECT_NEAR(player->time(), 31 * kDt, 1e-4f);
  player->Play(kIdle);
  EXPECT_EQ(player->playingClip(), "idle");
  EXPECT_FLOAT_EQ(player->time(), 0);
  // Moves idle off zero, to 0.1 s, so that the replay below can be told apart from a rewind.
  Frames(6);
  player->Play(kIdle);
  EXPECT_NEAR(player->time(), 6 * kDt, 1e-4f);
  // Walk and idle trade places: the names' remembered indices no longer hold.
  std::swap(model->clips[model->ClipIndex("walk")], model->clips[model->ClipIndex("idle")]);
  // The order matters: the clips are swapped, the model is told of it, and then the player binds
  // to the new layout. Stop follows so that the next Play starts walk afresh and has to look the
  // name up.
  model->NoteChanged();
  player->Rebind();
  player->Stop();
  player->Play(kWalk);
  EXPECT_EQ(player->playingClip(), "walk");
  // Lets walk leave time zero, so the zero expected after switching to idle shows a real start and
  // not a leftover value.
  Frames(6);
  player->Play(kIdle);
  EXPECT_EQ(player->playingClip(), "idle") << "a stale index would have taken idle for the clip playing";
  EXPECT_FLOAT_EQ(player->time(), 0);
}

TEST_F(ClipTest, CrossFadeBlendsAndRunsOnForThePlayingClip) {
  Load();
  Frames(30);
  player->CrossFade("walk", 0.5f);
  Frames(1);
  EXPECT_NEAR(player->time(), 31 * kDt, 1e-4f) << "cross-fading to the playing clip must not rewind it";

  // Without Stop, Play would let walk run on from 31 frames, and the 45 frames below would not end
  // at 0.75 s.
  player->Stop();
  player->Play("walk");
  Frames(45);  // walk at 0.75 s
  player->CrossFade("die", 0.5f);
  // During a fade the two queries differ: playingClip names the clip being faded in, while
  // IsPlaying is also true for the one fading out.
  EXPECT_EQ(player->playingClip(), "die");
  EXPECT_TRUE(player->IsPlaying("walk")) << "the old clip plays on while it fades out";
  Frames(15);  // 0.25 s into the fade, weights 0.5 each: walk at 1.0 s puts the body at 1.2, die at 0.25 s at 1.1
  // Die lowers the body from 1.2 to 0.6 over 1.5 s, so at 0.25 s it is at 1.2 - 0.6 * 0.25 / 1.5 =
  // 1.1. Half of each clip gives 1.15.
  EXPECT_NEAR(Part("Body").localPosition().y, (1.2f + 1.1f) / 2, 1e-3f);
  Frames(15);
  // The fade's 0.5 s are reached after 30 frames. One frame more takes it clearly past the end, so
  // rounding in the summed steps cannot decide whether walk is dropped.
  Frames(1);
  EXPECT_FALSE(player->IsPlaying("walk")) << "a faded-out clip is dropped";
  // Only die now: at 31 frames, 0.5167 s of 1.5 s from 1.2 down to 0.6.
  EXPECT_NEAR(Part("Body").localPosition().y, 1.2f - 0.6f * (31 * kDt / 1.5f), 1e-3f);
}

TEST_F(ClipTest, ClipsStallAtTimeScaleZero) {
  Load();
  Frames(10);
  // Kept as a copy, so the later comparison sets the old position against the current one.
  rt::Vector3 before = Part("Body").localPosition();
  engine.SetTimeScale(0);
  Frames(30);
  EXPECT_NEAR(player->time(), 10 * kDt, 1e-5f);
  EXPECT_EQ(Part("Body").localPosition(), before);
  // At half scale 10 frames add 5 frames' worth of clip time, so the total goes from 10 to 15. The
  // 30 frames at scale zero added nothing.
  engine.SetTimeScale(0.5f);
  Frames(10);
  EXPECT_NEAR(player->time(), 15 * kDt, 1e-4f);
}

TEST_F(ClipTest, NonLoopingClipHoldsItsEndAndLoopingClipWraps) {
  Load();
  player->Play("die");
  Frames(120);  // 2 s of a 1.5 s clip
  EXPECT_EQ(player->playingClip(), "die");
  // Normalized time is not clamped when a clip ends: 2 s of a 1.5 s clip reads 1.333. Only the
  // pose stops at the last key, with the body at 0.6 and rolled 90 about z.
  EXPECT_NEAR(player->normalizedTime(), 2.0f / 1.5f, 1e-3f);
  EXPECT_NEAR(Part("Body").localPosition().y, 0.6f, 1e-4f);
  EXPECT_LT(AngleTo(Part("Body"), {0, 0, 90}), 0.05f);
  // A creature that asks for its death clip every frame must not fall again.
  player->Play("die");
  // Were die restarted, one frame would read about 0.011. Running on reads about 1.34, so the
  // check against 1 separates the two.
  Frames(1);
  EXPECT_GT(player->normalizedTime(), 1.0f);

  player->Play("walk");
  Frames(75);  // 1.25 s: wrapped to 0.25, body at the top again
  // For a looping clip, too, the normalized time keeps counting past 1; the wrap to 0.25 shows
  // only in the pose.
  EXPECT_NEAR(player->normalizedTime(), 1.25f, 1e-3f);
  EXPECT_NEAR(Part("Body").localPosition().y, 1.25f, 1e-3f);
}

TEST_F(ClipTest, UnknownClipWarnsOnceAndChangesNothing) {
  Load();
  Frames(5);
  player->Play("fly");
  // Play and CrossFade share one warning for the same missing name, so three requests leave a
  // single log line. The failed fade must not begin to fade out walk either.
  player->CrossFade("fly", 0.3f);
  player->Play("fly");
  EXPECT_EQ(player->playingClip(), "walk");
  EXPECT_NEAR(player->time(), 5 * kDt, 1e-5f);
  EXPECT_EQ(rt::Log::Count("ClipPlayer on Stag: no clip \"fly\" in model Stegosaurus"), 1);
  EXPECT_FALSE(player->IsPlaying("fly"));
}

TEST_F(ClipTest, StopAndDisabledPlayersHoldTheirPose) {
  Load();
  Frames(10);
  player->SetEnabled(false);
  Frames(10);
  EXPECT_NEAR(player->time(), 10 * kDt, 1e-5f) << "a disabled player does not advance";
  // Enabling again resumes from the held time: 10 frames before and 1 after make 11, with the 10
  // disabled frames left out.
  player->SetEnabled(true);
  Frames(1);
  EXPECT_NEAR(player->time(), 11 * kDt, 1e-5f);
  player->Stop();
  // With nothing playing, the clip name is empty and the normalized time is 0, so callers can ask
  // without checking first.
  EXPECT_EQ(player->playingClip(), "");
  EXPECT_FLOAT_EQ(player->normalizedTime(), 0);
}

TEST_F(ClipTest, CopiesPoseTheirOwnPartsAndDestroyedPartsAreSkipped) {
  Load();
  // The copy's player has to bind to the copy's own parts. If it still pointed at the original's,
  // die would pull the original body down and leave the copy's untouched.
  rt::Object* copy = engine.Instantiate(player->gameObject(), {10, 0, 0}, {});
  auto* copyPlayer = copy->GetComponent<rt::ClipPlayer>();
  copyPlayer->Play("die");
  // 90 frames are 1.5 s: die reaches its end at 0.6, while walk is halfway through its second
  // cycle, where the body is back at 1.2.
  Frames(90);
  EXPECT_NEAR(copy->transform().Find("Body")->localPosition().y, 0.6f, 1e-3f);
  EXPECT_NEAR(Part("Body").localPosition().y, 1.2f, 1e-3f) << "the original still walks";
  engine.Destroy(&Part("Body/Head").gameObject());
  Frames(2);  // no use of the freed head
  EXPECT_EQ(player->transform().Find("Body/Head"), nullptr);
}

// Setting a parameter to true also plays the clip of that name if the model has one. The value is
// stored either way, as Open shows, and a false value leaves the playing clip alone.
TEST_F(ClipTest, AnimatorRaisesAClipOfTheParameterName) {
  Load();
  auto* animator = player->gameObject().AddComponent<rt::Animator>();
  EXPECT_FALSE(animator->GetBool("Open"));
  animator->SetBool("Open", true);
  animator->SetBool("Close", false);
  EXPECT_TRUE(animator->GetBool("Open"));
  EXPECT_FALSE(animator->GetBool("Close"));
  EXPECT_EQ(player->playingClip(), "walk") << "no clip named Open on this model";
  animator->SetBool("idle", true);
  EXPECT_EQ(player->playingClip(), "idle");
  Frames(30);
  animator->SetBool("idle", true);  // already on: the clip runs on
  // Read right after the second SetBool with no frame between, so a rewind would show as 0 instead
  // of 0.5 s.
  EXPECT_NEAR(player->time(), 30 * kDt, 1e-4f);
}

TEST(ModelFile, RefusesBadFilesNamingWhere) {
  struct Case {
    std::string text;
    std::string message;
  };
  // A part list one longer than a model may have, each part well formed.
  std::string tooMany = R"({"parts": [)";
  // The bound is inclusive, so this writes 257 parts, P0 to P256, one over the limit of 256. The
  // names differ, so the duplicate-name rule cannot fire first.
  for (int i = 0; i <= 256; ++i) tooMany += (i ? ", " : "") + std::string(R"({"name": "P)") + std::to_string(i) + "\"}";
  tooMany += "]}";
  // Messages are compared whole, so a change of wording in the loader must be made here too.
  // Places are given as paths counting from 0: /parts/1/name is the second part's name. For broken
  // JSON a line and column stand instead: the first text has 12 characters, and column 13 is just
  // past its end.
  const Case cases[] = {
      {"{ \"parts\": [",
       "m.json: line 1, column 13: invalid JSON: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      {R"({"parts": [{"name": "A"}, {"name": "A"}]})", "m.json: /parts/1/name: a second part named \"A\""},
      {R"({"parts": [{"name": "B", "parent": "A"}, {"name": "A"}]})",
       "m.json: /parts/0/parent: no part \"A\" listed before this one"},
      {R"({"parts": [{"position": [0, 0, 0]}]})", "m.json: /parts/0: a part needs a \"name\""},
      {R"({"parts": [{"name": "A/B"}]})",
       "m.json: /parts/0/name: a part name is non-empty and holds no '/', got string \"A/B\""},
      {R"({"parts": [{"name": "A"}], "clips": [{"name": "c", "length": 0}]})",
       "m.json: /clips/0/length: expected a number from 0.001 to 3600, got number 0"},
      {R"({"parts": [{"name": "A"}], "clips": [{"name": "c", "length": 1, "tracks": {"Z": [{"t": 0}]}}]})",
       "m.json: /clips/0/tracks/Z: no part named \"Z\" in the model"},
      {R"({"parts": [{"name": "A"}], "clips": [{"name": "c", "length": 1, "tracks": {"A": [{"t": 0}], "A": [{"t": 1}]}}]})",
       "m.json: /clips/0/tracks/A: duplicate key \"A\""},
      {R"({"parts": [{"name": "A"}], "clips": [{"name": "c", "length": 1, "tracks": {"A": [{"t": 0.5}, {"t": 0.2}]}}]})",
       "m.json: /clips/0/tracks/A/1/t: expected a time after the previous key's 0.5, got number 0.2"},
      {R"({"parts": [{"name": "A"}], "clips": [{"name": "c", "length": 1, "tracks": {"A": [{"t": 2}]}}]})",
       "m.json: /clips/0/tracks/A/0/t: expected a number from 0 to 1, got number 2"},
      {R"({"parts": [{"name": "A"}], "clips": [{"name": "c", "length": 1, "loop": "yes"}]})",
       "m.json: /clips/0/loop: expected true or false, got string \"yes\""},
      {R"({"parts": [{"name": "A", "position": [1, 2]}]})",
       "m.json: /parts/0/position: expected an array of 3 numbers [x, y, z], got an array of 2 elements"},
      {R"({"parts": [{"name": "A", "position": [1, "2", 3]}]})",
       "m.json: /parts/0/position/1: expected a number from -1000 to 1000, got string \"2\""},
      {R"({"parts": [{"name": "A", "size": [1, -1, 1]}]})",
       "m.json: /parts/0/size/1: expected a number from 0 to 1000, got number -1"},
      {R"({"parts": [{"name": "A", "rotation": [0, 1e40, 0]}]})",
       "m.json: /parts/0/rotation/1: expected a number from -3600 to 3600, got number 1e40"},
      {R"({"parts": [], "speed": 3})", "m.json: /speed: unknown top-level key \"speed\" (expected parts, clips)"},
      {tooMany, "m.json: /parts: expected at most 256 elements (an array of parts), got an array of 257 elements"},
  };
  for (const Case& c : cases) {
    // A new model for each case, so the check that a refused file leaves no parts behind cannot be
    // met or spoiled by an earlier case.
    rt::Model m;
    std::string error;
    EXPECT_FALSE(rt::ParseModel(c.text, "m.json", m, &error)) << c.text.substr(0, 200);
    EXPECT_EQ(error, c.message) << c.text.substr(0, 200);
    EXPECT_TRUE(m.parts.empty());
  }
}

TEST(ModelFile, SampleModelHasRealPartsAndClips) {
  rt::Model m;
  std::string error;
  ASSERT_TRUE(rt::LoadModelFile(DINO_SOURCE_DIR "/assets/models/Stegosaurus.json", m, &error)) << error;
  EXPECT_EQ(m.name(), "Stegosaurus");
  // A missing part gives a negative index, which the cast below would turn into a huge one, so the
  // test stops here in that case. The lookup takes the bare name, while path holds the whole way
  // from the root.
  ASSERT_GE(m.PartIndex("Head"), 0);
  EXPECT_EQ(m.parts[static_cast<std::size_t>(m.PartIndex("Head"))].path, "Body/Head");
  for (const char* clip : {"idle", "walk", "run", "die"}) EXPECT_NE(m.FindClip(clip), nullptr) << clip;
  EXPECT_FALSE(m.FindClip("die")->loop);
  // A key that leaves out position keeps the part's rest position.
  const rt::AnimClip* idle = m.FindClip("idle");
  // A track refers to its part by index into the model's parts, so the name has to be looked up
  // there.
  for (const rt::ClipTrack& t : idle->tracks)
    if (m.parts[static_cast<std::size_t>(t.part)].name == "Head") {
      EXPECT_EQ(t.Sample(0.7f).position, (rt::Vector3{0, 0.2f, 1.6f}));
    }
}

}  // namespace

namespace {

// The loader's precomputed arcs must give what a plain spherical interpolation gives,
// including keys more than half a turn apart (the shorter arc is taken).
TEST(ModelFile, PreparedTracksInterpolateAsSlerp) {
  // The pairs cover a small turn, one through zero, one just under half a turn, one of 200 degrees
  // that must go 160 the other way, a turn about all axes, and two equal keys, where the arc is
  // zero and a division by its sine would fail.
  const rt::Vector3 pairs[][2] = {
      {{0, 0, 0}, {20, 0, 0}},  {{0, -10, 0}, {0, 10, 0}},     {{0, 0, 0}, {0, 170, 0}},
      {{0, 0, 0}, {0, 200, 0}}, {{10, 20, 30}, {-40, 250, 5}}, {{0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& pair : pairs) {
    rt::ClipTrack plain;
    plain.keys = {{0, {{}, rt::Quaternion::Euler(pair[0])}}, {1, {{}, rt::Quaternion::Euler(pair[1])}}};
    // Copied before Prepare is called, so plain stays without the precomputed arcs and serves as
    // the reference.
    rt::ClipTrack prepared = plain;
    prepared.Prepare();
    // 0 and 1 fall on the keys themselves; the values between exercise the interpolation.
    for (float t : {0.0f, 0.3f, 0.5f, 0.9f, 1.0f}) {
      float angle = rt::Quaternion::Angle(plain.Sample(t).rotation, prepared.Sample(t).rotation);
      EXPECT_LT(angle, 0.01f) << "keys " << pair[1].y << " at t " << t;
    }
  }
}

}  // namespace
