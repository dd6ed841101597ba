// Audio: the sound bank, sources and one-shots as heard, clip lengths, and the global pause.
#include <gtest/gtest.h>

#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Plays sounds through sources in a running engine and checks the service's record of what was
// heard, its voices, and whether a source still plays. The fixture loads three clips and registers
// two alike scenes, each with one looping water source. A test sets ambience if it wants the water
// to start by itself, then calls Load, which also finds the source, and steps time with Frames.
// The bank test at the end needs no engine and checks the parser's error texts.
constexpr float kDt = 1.0f / 60.0f;

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    rt::Log::Clear();
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    audio = engine.AddService<rt::AudioService>(engine);
    shot = engine.FindAsset<rt::SoundClip>("shot");
    water = engine.FindAsset<rt::SoundClip>("water");
    click = engine.FindAsset<rt::SoundClip>("click");
    ASSERT_TRUE(shot && water && click) << "the sound bank loads from assets/sounds";
    // Two scenes with the same content let a test change scene and see what carries over in the
    // service.
    for (const char* name : {"One", "Two"})
      engine.RegisterScene(name, [this] {
        return std::make_unique<rt::FunctionSceneSource>([this](rt::Engine& e, rt::Scene&) {
          // The fields are set after the component is added, and ambience is read when the scene
          // is built, so it must be set before Load to have an effect.
          auto* src = e.CreateObject("Rifle")->AddComponent<rt::AudioSource>();
          src->clip = water;
          src->loop = true;
          src->playOnAwake = ambience;
        });
      });
  }
  // Each load builds a new Rifle, so source has to be looked up again; a pointer from the scene
  // before must not be used.
  void Load(const char* name = "One") {
    ASSERT_TRUE(engine.LoadSceneNow(name));
    source = engine.Find("Rifle")->GetComponent<rt::AudioSource>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }

  rt::Engine engine;
  rt::AudioService* audio = nullptr;
  rt::SoundClip *shot = nullptr, *water = nullptr, *click = nullptr;
  rt::AudioSource* source = nullptr;
  bool ambience = false;
};

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndAreCountedPerClip) {
  ambience = true;
  Load();
  EXPECT_TRUE(source->isPlaying()) << "play on awake";
  source->PlayOneShot(shot);
  source->PlayOneShot(shot);
  source->PlayOneShot(click);
  EXPECT_EQ(audio->HeardCount("water"), 1);
  EXPECT_EQ(audio->HeardCount("shot"), 2);
  EXPECT_EQ(audio->HeardCount("click"), 1);
  EXPECT_EQ(audio->HeardCount("bolt"), 0);
  // One-shots did not stop the looping clip.
  Frames(600);
  // 600 frames are 10 s, long after the 0.9 s shots and the 0.08 s click have ended, so what still
  // plays is the looping water.
  EXPECT_TRUE(source->isPlaying());
  // The record keeps sounds that have ended, in the order they began: water, shot, shot, click.
  // Index 1 is therefore the first shot. The size is asserted first because the next lines index
  // into the list.
  ASSERT_EQ(audio->heard().size(), 4u);
  EXPECT_EQ(audio->heard()[1].sourcePath, "Rifle");
  EXPECT_TRUE(audio->heard()[1].oneShot);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALongSessionKeepsItsLatestSoundsAndCountsThemAll) {
  Load();
  // Three records' worth of shots and a few, a handful a frame: hours of hunting.
  const int played = 3 * static_cast<int>(rt::AudioService::kHeardLimit) + 5;
  for (int i = 0; i < played; ++i) {
    // Odd counts play the shot and even ones the click, so the number of shots is played / 2
    // rounded down: of five sounds, counts 1 and 3 are shots, which makes two.
    source->PlayOneShot(i % 2 ? shot : click);
    if (i % 8 == 7) Frames(1);
  }
  // The list drops old entries when it grows past its limit but keeps at least half of it.
  // HeardCount must not be worked out from the list, since it still has to include the dropped
  // sounds.
  EXPECT_LE(audio->heard().size(), rt::AudioService::kHeardLimit);
  EXPECT_GE(audio->heard().size(), rt::AudioService::kHeardLimit / 2);
  EXPECT_EQ(audio->heard().back().clip, "click");  // the last one, played at an even count
  EXPECT_EQ(audio->HeardCount("shot") + audio->HeardCount("click"), played);
  EXPECT_EQ(audio->HeardCount("shot"), played / 2);
  // Clearing resets the counts as well as the list.
  audio->ClearHeard();
  EXPECT_EQ(audio->HeardCount("shot"), 0);
}

TEST_F(AudioTest, SoundsLastTheirClipLength) {
  Load();
  // The scene builder made the source loop, and a looping clip would never reach the end tested
  // here.
  source->loop = false;
  source->clip = shot;  // 0.9 s
  source->Play();
  Frames(53);  // 0.883 s
  EXPECT_TRUE(source->isPlaying());
  // 55 frames are 0.917 s, just past the clip's 0.9 s. The checks sit on both sides of the end
  // without landing on it.
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
  // Twice the speed, half as long.
  source->pitch = 2;
  source->Play();
  Frames(26);  // 0.433 s
  EXPECT_TRUE(source->isPlaying());
  // At pitch 2 the clip lasts 0.45 s, which lies between 26 frames, 0.433 s, and 28 frames, 0.467
  // s.
  Frames(2);
  EXPECT_FALSE(source->isPlaying());
  source->pitch = 0;  // a pitch of 0 would never end: the slowest is a tenth
  source->Play();
  // The newest voice is the last one. A pitch of 0 is raised to 0.1, so 0.9 s becomes 0.9 / 0.1 =
  // 9 s.
  EXPECT_DOUBLE_EQ(audio->voices().back().end - audio->voices().back().start, 9.0);
  // Both resets matter for the check below: the 9 s sound would still be playing, and at a tenth
  // of the speed the click would last 0.8 s, not 0.08.
  source->Stop();
  source->pitch = 1;
  // Sound runs in real time: a frozen game does not hold a one-shot.
  engine.SetTimeScale(0);
  source->PlayOneShot(click);  // 0.08 s
  // 6 frames are 0.1 s of real time, a little more than the click's 0.08 s.
  Frames(6);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, DisabledSourcesAreSilentAndDisablingStops) {
  ambience = true;
  Load();
  // Disabling ends the water that is playing. While disabled, Play and PlayOneShot are both
  // ignored, so the water count stays at the 1 from loading.
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  source->PlayOneShot(shot);
  source->Play();
  EXPECT_EQ(audio->HeardCount("shot"), 0);
  EXPECT_EQ(audio->HeardCount("water"), 1);
  EXPECT_EQ(rt::Log::Count("AudioSource on Rifle: cannot play a one-shot while disabled or inactive"), 1);
  source->SetEnabled(true);  // play on awake again
  EXPECT_EQ(audio->HeardCount("water"), 2);
  // Asked twice, logged once: a repeated null clip does not fill the log.
  source->PlayOneShot(nullptr);
  source->PlayOneShot(nullptr);
  EXPECT_EQ(rt::Log::Count("AudioSource on Rifle: PlayOneShot without a clip"), 1);
}

TEST_F(AudioTest, PauseStopsAllSilencesNewOnesAndLastsAcrossLoads) {
  ambience = true;
  Load();
  // The pause belongs to the audio service, which the engine holds, and not to a scene; that is
  // why it survives the load of Two below.
  audio->SetPaused(true);
  EXPECT_FALSE(source->isPlaying()) << "the pause stops what plays";
  source->PlayOneShot(shot);
  source->Play();
  EXPECT_EQ(audio->HeardCount("shot"), 0) << "a one-shot started during the pause is silent";
  EXPECT_FALSE(source->isPlaying());

  ASSERT_TRUE(engine.LoadSceneNow("Two"));
  source = engine.Find("Rifle")->GetComponent<rt::AudioSource>();
  EXPECT_TRUE(audio->paused());
  EXPECT_FALSE(source->isPlaying()) << "the new scene's ambience stays silent";
  source->PlayOneShot(shot);
  // This static call makes its own source, which must obey the same pause as the sources in the
  // scene.
  rt::AudioSource::PlayClipAtPoint(shot, {1, 2, 3});
  EXPECT_EQ(audio->HeardCount("shot"), 0);
  // The one water heard is from the first load. Neither the Play during the pause nor the second
  // scene's ambience was added to the record.
  EXPECT_EQ(audio->HeardCount("water"), 1);

  // The listener's static functions act on the same pause that was set through the service.
  rt::AudioListener::SetPause(false);
  EXPECT_FALSE(rt::AudioListener::pause());
  source->PlayOneShot(shot);
  EXPECT_EQ(audio->HeardCount("shot"), 1);
}

TEST_F(AudioTest, ClipAtPointPlaysOnAShortLivedObject) {
  Load();
  rt::AudioSource::PlayClipAtPoint(shot, {4, 0, 2}, 0.5f);
  rt::Object* o = engine.Find("One shot audio");
  // Stops the test if the object was not made, because the next lines dereference it.
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->transform().position(), (rt::Vector3{4, 0, 2}));
  EXPECT_TRUE(o->GetComponent<rt::AudioSource>()->isPlaying());
  EXPECT_EQ(audio->HeardCount("shot"), 1);
  EXPECT_FLOAT_EQ(audio->voices().back().volume, 0.5f);
  // The object lives only as long as its clip, so code that starts a sound this way must not keep
  // a pointer to it.
  Frames(56);  // 0.93 s: the 0.9 s shot is over and its object gone
  EXPECT_EQ(engine.Find("One shot audio"), nullptr);
}

TEST(SoundBank, RefusesBadBanksNamingWhere) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Range errors and syntax errors are reported differently: a gain of 3 is named by its path,
  // while -1e999 overflows in the JSON parser and is named by line and column. The key lists are
  // part of the messages, so a new recipe key changes the texts here. A layer takes the recipe's
  // keys except layers, seed, echo, echoFeedback and loop.
  const Case cases[] = {
      {"[",
       "b.json: line 1, column 2: invalid JSON: syntax error while parsing value - unexpected end of input; "
       "expected '[', '{', or a literal"},
      {R"({"sounds": []})", "b.json: /sounds: unknown top-level key \"sounds\" (expected clips)"},
      {R"({"clips": [{"name": "a"}]})", "b.json: /clips/0: a clip needs a \"length\" in seconds"},
      {R"({"clips": [{"name": 7, "length": 1}]})",
       "b.json: /clips/0/name: expected the clip's name as a non-empty string, got number 7"},
      {R"({"clips": [{"name": "a", "length": -1}]})",
       "b.json: /clips/0/length: expected a number from 0.001 to 3600, got number -1"},
      {R"({"clips": [{"name": "a", "length": 1}, {"name": "a", "length": 1}]})",
       "b.json: /clips/1/name: a second clip named \"a\""},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"wave": "organ"}}]})",
       "b.json: /clips/0/recipe/wave: expected sine, square, saw, triangle or noise, got string \"organ\""},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"gain": 3}}]})",
       "b.json: /clips/0/recipe/gain: expected a number from 0 to 1, got number 3"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"gain": -1e999}}]})",
       "b.json: line 1, column 63: invalid JSON: number overflow parsing '-1e999'"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"repeat": 2.5}}]})",
       "b.json: /clips/0/recipe/repeat: expected an integer from 1 to 1000, got number 2.5"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"volume": 1}}]})",
       "b.json: /clips/0/recipe/volume: unknown recipe key \"volume\" (expected wave, frequency, frequencyEnd, "
       "harmonics, attack, hold, decay, gain, delay, lowpass, lowpassEnd, highpass, formants, formantShift, resonance, "
       "vibrato, vibratoDepth, tremolo, tremoloDepth, drive, jitter, repeat, interval, notes, layers, seed, echo, "
       "echoFeedback, loop)"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"layers": [{}, {"seed": 1}]}}]})",
       "b.json: /clips/0/recipe/layers/1/seed: unknown layer key \"seed\" (expected wave, frequency, frequencyEnd, "
       "harmonics, attack, hold, decay, gain, delay, lowpass, lowpassEnd, highpass, formants, formantShift, resonance, "
       "vibrato, vibratoDepth, tremolo, tremoloDepth, drive, jitter, repeat, interval, notes)"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"layers": [{"formants": [100, 200, 300, 400, 500]}]}}]})",
       "b.json: /clips/0/recipe/layers/0/formants: expected at most 4 elements (formant frequencies in Hz), got an "
       "array of 5 elements"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"notes": [0, 60]}}]})",
       "b.json: /clips/0/recipe/notes/1: expected an integer from -48 to 48, got number 60"},
      {R"({"clips": [{"name": "a", "length": 1, "recipe": {"echoFeedback": 1}}]})",
       "b.json: /clips/0/recipe/echoFeedback: expected a number from 0 to 0.9, got number 1"},
  };
  for (const Case& c : cases) {
    std::vector<std::unique_ptr<rt::SoundClip>> out;
    std::string error;
    EXPECT_FALSE(rt::ParseSoundBank(c.text, "b.json", out, &error)) << c.text;
    EXPECT_EQ(error, c.message) << c.text;
    // A bank is taken whole or not at all. In the duplicate-name case the first clip is valid, yet
    // it must not be handed out either.
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
