// The mixer: distance and pan, voice stealing by priority and age, pitch, the pause and the
// music channel's volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

constexpr int kRate = rt::ClipSamples::kBankRate;

std::shared_ptr<const rt::ClipSamples> Tone(int frames, float level = 0.5f) {
  auto c = std::make_shared<rt::ClipSamples>();
  for (int i = 0; i < frames; ++i)
    c->data.push_back(rt::ClipSamples::Step(level * std::sin(0.1f * static_cast<float>(i))));
  return c;
}

// Mixes `frames` and returns the loudness of each side.
std::pair<double, double> Loudness(rt::Mixer& m, int frames) {
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
  m.Mix(out.data(), frames);
  double l = 0, r = 0;
  for (int i = 0; i < frames; ++i) l += std::abs(out[2 * i]), r += std::abs(out[2 * i + 1]);
  return {l / frames, r / frames};
}

TEST(Spatialise, DistanceAndSide) {
  const rt::Vector3 origin{0, 0, 0}, right{1, 0, 0};
  struct Case {
    rt::Vector3 at;
    float volume, pan;
  };
  const Case cases[] = {
      {{0, 0, 5}, 1, 0},         // within the full-volume radius, straight ahead
      {{0, 0, 20}, 0.5f, 0},     // twice the radius: half
      {{0, 0, 100}, 0.1f, 0},    // ten times: a tenth
      {{40, 0, 0}, 0.25f, 1},    // on the right
      {{-40, 0, 0}, 0.25f, -1},  // on the left
      {{5, 0, 0}, 1, 0.5f},      // close in: partly surrounding
      {{0, 0, 1500}, 0, 0},      // beyond the largest distance: silent
  };
  for (const Case& c : cases) {
    rt::AudioSpatial s = rt::Spatialise(origin, right, c.at, 10, 1000);
    EXPECT_NEAR(s.volume, c.volume, 1e-5f) << c.at.x << " " << c.at.z;
    EXPECT_NEAR(s.pan, c.pan, 1e-5f) << c.at.x << " " << c.at.z;
  }
  // The listener's turn counts: facing -z, +x is on the left.
  EXPECT_NEAR(rt::Spatialise(origin, {-1, 0, 0}, {40, 0, 0}, 10, 1000).pan, -1, 1e-5f);
}

TEST(Mixer, NearIsLouderThanFarAndPanPicksTheSide) {
  auto tone = Tone(kRate);
  auto level = [&](rt::Vector3 at) {
    rt::Mixer m(kRate);
    rt::AudioSpatial s = rt::Spatialise({0, 0, 0}, {1, 0, 0}, at, 10, 1000);
    rt::MixerVoice v;
    v.samples = tone;
    v.volume = s.volume;
    v.pan = s.pan;
    EXPECT_TRUE(m.Play(1, v));
    return Loudness(m, 4096);
  };
  auto near = level({0, 0, 5}), far = level({0, 0, 200}), right = level({50, 0, 0});
  EXPECT_GT(near.first, 10 * far.first);
  EXPECT_GT(far.first, 0) << "far is quiet, not gone";
  EXPECT_NEAR(near.first, near.second, 1);
  EXPECT_LT(right.first, 0.01 * right.second);
}

TEST(Mixer, StealsTheLeastImportantThenTheOldestAndRefusesWhenAllMatterMore) {
  rt::Mixer m(kRate);
  auto tone = Tone(kRate);
  rt::MixerVoice v;
  v.samples = tone;
  v.loop = true;
  for (std::uint64_t id = 1; id <= rt::Mixer::kEffectChannels; ++id) {
    v.priority = id == 5 ? 200 : 128;  // one background sound
    ASSERT_TRUE(m.Play(id, v));
  }
  v.priority = 0;  // the rifle
  EXPECT_TRUE(m.Play(100, v));
  EXPECT_FALSE(m.IsPlaying(5)) << "the least important went first";
  EXPECT_TRUE(m.IsPlaying(1));
  v.priority = 128;
  EXPECT_TRUE(m.Play(101, v));
  EXPECT_FALSE(m.IsPlaying(1)) << "then the oldest of equal importance";
  EXPECT_TRUE(m.IsPlaying(2));
  v.priority = 256;
  EXPECT_FALSE(m.Play(102, v)) << "nothing playing matters less than it";
  EXPECT_TRUE(m.IsPlaying(100));
  EXPECT_EQ(m.playingCount(), rt::Mixer::kEffectChannels);
  // Music has its own channel: it never takes one from the effects.
  v.bus = rt::AudioBus::Music;
  EXPECT_TRUE(m.Play(103, v));
  EXPECT_EQ(m.playingCount(), rt::Mixer::kEffectChannels + 1);
}

TEST(Mixer, PitchLoopPauseAndVolumes) {
  auto tone = Tone(4410);  // 0.1 s
  rt::MixerVoice v;
  v.samples = tone;
  {
    rt::Mixer m(kRate);
    v.pitch = 2;
    m.Play(1, v);
    Loudness(m, 2200);
    EXPECT_TRUE(m.IsPlaying(1));
    Loudness(m, 20);
    EXPECT_FALSE(m.IsPlaying(1)) << "twice the speed, half the length";
    // The device's rate differs from the bank's: the clip still lasts its length.
    rt::Mixer slow(22050);
    v.pitch = 1;
    slow.Play(1, v);
    Loudness(slow, 2200);
    EXPECT_TRUE(slow.IsPlaying(1));
    Loudness(slow, 20);
    EXPECT_FALSE(slow.IsPlaying(1));
  }
  {
    rt::Mixer m(kRate);
    v.loop = true;
    m.Play(1, v);
    Loudness(m, 44100);
    EXPECT_TRUE(m.IsPlaying(1)) << "a loop plays on";
    m.SetPaused(true);
    EXPECT_EQ(Loudness(m, 1024).first, 0) << "the pause silences at once";
    EXPECT_FALSE(m.Play(2, v)) << "nothing starts during the pause";
    m.SetPaused(false);
    EXPECT_EQ(Loudness(m, 1024).first, 0) << "and clearing it restarts nothing";
    EXPECT_TRUE(m.Play(3, v));
    m.Stop(3);
    Loudness(m, 1024);  // the fade-out
    EXPECT_EQ(Loudness(m, 1024).first, 0);
  }
  {
    rt::Mixer m(kRate);
    v.loop = true;
    v.bus = rt::AudioBus::Music;
    m.Play(1, v);
    m.SetBusVolume(rt::AudioBus::Music, 0);
    Loudness(m, 1024);  // the glide down
    EXPECT_EQ(Loudness(m, 1024).first, 0) << "music at volume 0";
    v.bus = rt::AudioBus::Effects;
    m.Play(2, v);
    EXPECT_GT(Loudness(m, 1024).first, 0) << "the effects still sound";
  }
}

}  // namespace
