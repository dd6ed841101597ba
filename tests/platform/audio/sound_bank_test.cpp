// The shipped sound bank as heard: every clip written as a WAV file and checked (length,
// silence, clipping), the names the game uses, seeds, and loops that repeat without a click.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "platform/audio/audio_service.h"
#include "platform/audio/sound_synth.h"
#include "platform/audio/wav_file.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Holds the shipped bank to one table of names, lengths and loop flags, then checks the
// synthesiser on small recipes of its own. The table is compared both ways: each row must be found
// in the bank, and each clip in the bank must have a row, so adding a clip means adding a row. One
// test looks at the clips after a trip through WAV files, another at the samples in memory, where
// the seam of a loop and the end of a one-shot are measured. The synthesiser tests parse their
// recipes from text and need no engine.
struct Expected {
  const char* name;
  float length;  // seconds
  bool loop;
};

// Every clip of the bank: the names the scenes and the code use, and the rest of the set.
const Expected kBank[] = {
    {"shot", 0.9f, false},       {"shot_light", 0.7f, false}, {"shot_heavy", 1.3f, false},
    {"bolt", 0.35f, false},      {"reload", 1.2f, false},     {"dry_fire", 0.15f, false},
    {"click", 0.08f, false},     {"tick", 0.1f, false},       {"success", 1.5f, false},
    {"fail", 1.5f, false},       {"hit", 0.25f, false},       {"step_grass", 0.4f, false},
    {"step_snow", 0.45f, false}, {"water", 8, true},          {"wind", 8, true},
    {"music", 32, true},         {"music_hunt", 24, true},    {"stag_cry", 1.2f, false},
    {"stag_death", 1.8f, false}, {"rabbit_cry", 0.5f, false}, {"rabbit_death", 1.2f, false},
    {"wolf_cry", 1.8f, false},   {"wolf_death", 1.5f, false}, {"boar_cry", 0.8f, false},
    {"boar_death", 1.6f, false}, {"bear_cry", 1.6f, false},   {"bear_death", 2.0f, false},
    {"lion_cry", 1.8f, false},   {"lion_death", 2.2f, false},
};

// Gives the bank tests an engine with the audio service added, after which the clips are found as
// assets by name.
class SoundBankTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    audio = engine.AddService<rt::AudioService>(engine);
  }
  rt::Engine engine;
  rt::AudioService* audio = nullptr;
};

// A clip's samples as -1..1.
std::vector<float> Floats(const rt::ClipSamples& c) {
  // A copy, so it stays valid after the clip's own samples are released.
  std::vector<float> out(c.data.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = c.at(i);
  return out;
}

float Rms(const std::vector<float>& s) {
  // Summed in double because the longest clip, 32 s at 44100, adds up some 1.4 million squares,
  // where a float total would lose the small ones.
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  // An empty clip counts as silent instead of dividing by zero.
  return s.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

TEST_F(SoundBankTest, EveryClipIsWrittenAudibleUnclippedAndOfItsLength) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / ("dino-bank-" + std::to_string(::getpid()));
  std::string error;
  ASSERT_TRUE(audio->ExportBank(dir.string(), &error)) << error;
  std::set<std::string> listed;
  for (const Expected& e : kBank) {
    // Puts the clip's name into the message of any failure in this round of the loop.
    SCOPED_TRACE(e.name);
    listed.insert(e.name);
    const rt::SoundClip* clip = engine.FindAsset<rt::SoundClip>(e.name);
    ASSERT_NE(clip, nullptr) << "the bank has the clip";
    EXPECT_FLOAT_EQ(clip->length, e.length);
    EXPECT_EQ(clip->recipe.loop, e.loop);
    rt::WavData wav;
    ASSERT_TRUE(rt::ReadWavFile((dir / (std::string(e.name) + ".wav")).string(), &wav, &error)) << error;
    EXPECT_EQ(wav.rate, rt::ClipSamples::kBankRate);
    EXPECT_EQ(wav.channels, 1);
    // Rounded, not cut, so that a product a hair under a whole number still gives that number:
    // 0.35 s is 15435 samples.
    EXPECT_EQ(wav.samples.size(), static_cast<std::size_t>(std::lround(e.length * rt::ClipSamples::kBankRate)));
    EXPECT_LT(wav.peak, 32767) << "below full scale";
    EXPECT_GT(wav.peak, 32767 / 20) << "not silent";
    // The peak alone can be fooled: one full-scale sample in a second of silence has a peak of 1
    // but an RMS of 1/210, about 0.0048, and fails here.
    EXPECT_GT(Rms(wav.samples), 0.005f) << "more than a stray click";
  }
  // Nothing in the bank escapes the table.
  for (rt::Asset* a : engine.Assets()) {
    // Assets of other kinds give null and are passed over.
    if (dynamic_cast<rt::SoundClip*>(a)) {
      EXPECT_TRUE(listed.count(a->name())) << a->name() << " is not in the table";
    }
  }
  std::filesystem::remove_all(dir);
}

TEST_F(SoundBankTest, LoopsJoinWithoutAClickAndOneShotsEndInSilence) {
  for (const Expected& e : kBank) {
    SCOPED_TRACE(e.name);
    const std::vector<float> s = Floats(*rt::SamplesOf(*engine.FindAsset<rt::SoundClip>(e.name)));
    if (e.loop) {
      // The seam is no bigger a step than the sound takes anywhere else.
      float largest = 0;
      for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
      // A loop plays the last sample and then the first, so this difference is the step heard at
      // the seam.
      EXPECT_LE(std::abs(s.front() - s.back()), largest);
      // And it is not a fade through silence: the first and last tenths are as loud as the rest.
      std::vector<float> head(s.begin(), s.begin() + static_cast<long>(s.size() / 10));
      // For the 8 s water clip each tenth is 35280 samples.
      std::vector<float> tail(s.end() - static_cast<long>(s.size() / 10), s.end());
      EXPECT_GT(Rms(head), 0.2f * Rms(s));
      EXPECT_GT(Rms(tail), 0.2f * Rms(s));
    } else {
      // Playback stops after this sample, and a drop from a high value straight to nothing would
      // be heard as a click.
      EXPECT_LT(std::abs(s.back()), 0.02f) << "ends quietly, without a cut";
    }
  }
}

TEST(SoundSynth, SeededAndDeterministic) {
  std::vector<std::unique_ptr<rt::SoundClip>> clips;
  std::string error;
  // The three recipes differ only in their seed: none, 5 and 6.
  ASSERT_TRUE(rt::ParseSoundBank(R"({"clips": [
      {"name": "a", "length": 0.2, "recipe": {"wave": "noise", "decay": 0.15}},
      {"name": "b", "length": 0.2, "recipe": {"wave": "noise", "decay": 0.15, "seed": 5}},
      {"name": "c", "length": 0.2, "recipe": {"wave": "noise", "decay": 0.15, "seed": 6}}]})",
                                 "t.json", clips, &error))
      << error;
  auto a1 = rt::SynthesiseClip(*clips[0]), a2 = rt::SynthesiseClip(*clips[0]);
  // Compares the samples one by one, so even a difference of one step fails.
  EXPECT_EQ(a1->data, a2->data) << "the same recipe gives the same sound";
  EXPECT_NE(rt::SynthesiseClip(*clips[1])->data, rt::SynthesiseClip(*clips[2])->data) << "the seed matters";
  // A seed of its own (from its name) when the recipe gives none.
  clips[1]->recipe.seed = 0;
  // With its seed cleared, "b" has the same recipe as "a", which leaves only the name to tell them
  // apart.
  EXPECT_NE(rt::SynthesiseClip(*clips[1])->data, a1->data);
}

// Three clips, one for each trait: a layer's delay, the pitch of successive notes, and the gain.
TEST(SoundSynth, LayersAndRecipesShapeTheSound) {
  std::vector<std::unique_ptr<rt::SoundClip>> clips;
  std::string error;
  ASSERT_TRUE(rt::ParseSoundBank(R"({"clips": [
      {"name": "late", "length": 1, "recipe": {"layers": [{"wave": "sine", "frequency": 440, "delay": 0.5, "attack": 0.01, "decay": 0.2}]}},
      {"name": "tune", "length": 1, "recipe": {"wave": "square", "frequency": 220, "notes": [0, 12], "repeat": 2, "interval": 0.5, "attack": 0, "hold": 0.4, "decay": 0.05}},
      {"name": "quiet", "length": 0.5, "recipe": {"wave": "saw", "frequency": 100, "gain": 0.25}}]})",
                                 "t.json", clips, &error))
      << error;
  auto lateClip = rt::SynthesiseClip(*clips[0]), tuneClip = rt::SynthesiseClip(*clips[1]);
  const std::vector<float> late = Floats(*lateClip);
  // The delay of 0.5 s ends at sample 22050; the check stops 50 samples earlier to leave some
  // slack at the onset.
  for (std::size_t i = 0; i < 22000; ++i) ASSERT_EQ(late[i], 0.0f) << "nothing before the layer's delay, at " << i;
  // About 0.09 s from the onset, which takes in the 0.01 s attack and the early, still loud part
  // of the decay.
  EXPECT_GT(Rms({late.begin() + 22050, late.begin() + 26000}), 0.1f);
  // The second note is an octave up: twice the sign changes of the first in the same time.
  const std::vector<float> tune = Floats(*tuneClip);
  // Counts sign changes over 8820 samples, or 0.2 s. A 220 Hz wave changes sign twice a cycle, so
  // about 88 times; at 440 Hz it is about 176.
  auto crossings = [&](std::size_t from) {
    int n = 0;
    for (std::size_t i = from + 1; i < from + 8820; ++i) n += (tune[i - 1] < 0) != (tune[i] < 0);
    return n;
  };
  // Both counts start 441 samples, 10 ms, after their note does, and end well inside its 0.4 s
  // hold. The slack of 2 covers where in a cycle the window happens to fall.
  EXPECT_NEAR(crossings(22050 + 441), 2 * crossings(441), 2);
  float peak = 0;
  auto quiet = rt::SynthesiseClip(*clips[2]);
  for (float v : Floats(*quiet)) peak = std::max(peak, std::abs(v));
  // One quantisation step is allowed, since samples are stored in whole steps and the peak can be
  // rounded.
  EXPECT_NEAR(peak, 0.25f * rt::kHeadroom, rt::ClipSamples::kStep) << "the recipe's gain is the clip's peak";
}

}  // namespace
