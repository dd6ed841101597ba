// The sound device end to end, on SDL's disk driver (the output written to a file): a one-shot
// reaches the mixer and is heard, a far one is quieter than a near one, and the global pause
// is silence. About half a second of audio in real time.
#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_backend.h"
#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace {

// Drives a real sound device whose output lands in a file, then judges that file by ear, as it
// were. Each sound is bracketed by two readings of the mixer's frame counter, and after the device
// is closed the same readings cut the written samples into stretches whose peaks are compared. The
// counter and the file must therefore start together, and a stretch may be read only once the file
// is complete. The second test names a driver that does not exist and checks that play is still
// recorded with no device.
class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    // The process id keeps test processes running side by side from writing to the same file.
    file = std::filesystem::temp_directory_path() / ("dino-audio-" + std::to_string(::getpid()) + ".raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    engine.SetAssetsDir(DINO_SOURCE_DIR "/assets");
    audio = engine.AddService<rt::AudioService>(engine);
    engine.RegisterScene("Field", [] {
      return std::make_unique<rt::FunctionSceneSource>([](rt::Engine& e, rt::Scene&) {
        auto* src = e.CreateObject("Rifle")->AddComponent<rt::AudioSource>();
        src->playOnAwake = false;
      });
    });
    ASSERT_TRUE(engine.LoadSceneNow("Field"));
    rifle = engine.Find("Rifle")->GetComponent<rt::AudioSource>();
    tick = engine.FindAsset<rt::SoundClip>("tick");
  }
  // Removing a file that was never created is no error, as when no device was opened.
  void TearDown() override { std::filesystem::remove(file); }

  // The cast is unchecked, so call this only once OpenDevice has succeeded.
  rt::MixerBackend& mixer() { return static_cast<rt::MixerBackend&>(audio->backend()); }
  // Waits (in real time: the device plays at its own pace) until `frames` more were mixed.
  std::uint64_t WaitFrames(std::uint64_t frames) {
    std::uint64_t until = mixer().framesMixed() + frames;
    // A stalled device ends the wait after five seconds instead of hanging the test; the count
    // returned then falls short of the target.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (mixer().framesMixed() < until && std::chrono::steady_clock::now() < give_up)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The count may have run past the target between two looks, so the next stretch must start
    // from this value.
    return mixer().framesMixed();
  }
  // Loudest |sample| of frames [from, to) of the written output (16-bit stereo).
  int Peak(const std::vector<std::int16_t>& out, std::uint64_t from, std::uint64_t to) {
    int peak = 0;
    // Left and right alternate, so frames 100 to 200 are samples 200 to 399. A stretch beyond the
    // end of the output gives 0, the same as silence.
    for (std::uint64_t i = 2 * from; i < 2 * to && i < out.size(); ++i)
      peak = std::max(peak, std::abs(static_cast<int>(out[i])));
    return peak;
  }

  std::filesystem::path file;
  rt::Engine engine;
  rt::AudioService* audio = nullptr;
  rt::AudioSource* rifle = nullptr;
  rt::SoundClip* tick = nullptr;
};

TEST_F(DeviceTest, OneShotsAreHeardFarOnesQuieterAndThePauseIsSilent) {
  std::string error;
  ASSERT_TRUE(audio->OpenDevice(&error)) << error;
  ASSERT_TRUE(audio->backend().live());
  EXPECT_TRUE(audio->OpenDevice()) << "already open: nothing to do";
  EXPECT_EQ(rt::MixerBackend::Open({}, &error), nullptr) << "one device per process";
  EXPECT_EQ(error, "the sound device is already open");
  const int rate = mixer().outputRate();
  // The clip's length in device frames plus a margin: 0.1 s at a rate of 44100 is 4410 + 2048 =
  // 6458.
  const std::uint64_t clip = static_cast<std::uint64_t>(tick->length * static_cast<float>(rate)) + 2048;

  // Read before the clip is started, so that its first sample falls inside the stretch.
  const std::uint64_t nearFrom = mixer().framesMixed();
  rt::AudioSource::PlayClipAtPoint(tick, {0, 0, 5});
  const std::uint64_t nearTo = WaitFrames(clip);
  rt::AudioSource::PlayClipAtPoint(tick, {0, 0, 300});
  const std::uint64_t farTo = WaitFrames(clip);

  audio->SetPaused(true);
  // Read after the pause is set, so nothing mixed before it counts against the silence.
  const std::uint64_t pausedFrom = mixer().framesMixed();
  rifle->PlayOneShot(tick);
  rt::AudioSource::PlayClipAtPoint(tick, {0, 0, 5});
  const std::uint64_t pausedTo = WaitFrames(clip);
  audio->SetPaused(false);
  const std::uint64_t againFrom = mixer().framesMixed();
  rifle->PlayOneShot(tick);
  const std::uint64_t againTo = WaitFrames(clip);
  // Five plays were asked for, but the two made during the pause are not counted: near, far and
  // the one after it make three.
  EXPECT_EQ(audio->HeardCount("tick"), 3) << "the record stays what scripts check";

  // A spatial source is placed afresh each frame from where the listener is now.
  rt::Object* ears = engine.CreateObject("Camera");
  audio->SetListener(&ears->transform());
  rt::AudioSource* water = engine.CreateObject("Lake")->AddComponent<rt::AudioSource>();
  water->transform().SetPosition({30, 0, 0});
  water->spatial = true;
  water->loop = true;
  water->clip = engine.FindAsset<rt::SoundClip>("water");
  water->Play();
  EXPECT_NEAR(audio->voices().back().pan, 1, 1e-4f) << "on the listener's right";
  ears->transform().SetEulerAngles({0, 180, 0});
  // The turn reaches the voice only when a frame is run.
  engine.Frame(1.0f / 60);
  EXPECT_NEAR(audio->voices().back().pan, -1, 1e-4f) << "turned round, on the left";
  // Turning changes the side but not the distance, which is still 30.
  EXPECT_NEAR(audio->voices().back().level, 10.0f / 30, 1e-4f);
  // The driver writes the file while the device is open, so close it before reading.
  audio->CloseDevice();
  EXPECT_FALSE(audio->backend().live());

  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::int16_t> out(bytes.size() / 2);
  std::memcpy(out.data(), bytes.data(), out.size() * 2);
  // Must stop the test here: with a short file the silence check below would pass on samples that
  // are not there.
  ASSERT_GE(out.size() / 2, againTo - 4096) << "the device wrote what was mixed";

  const int nearPeak = Peak(out, nearFrom, nearTo), farPeak = Peak(out, nearTo, farTo);
  EXPECT_GT(nearPeak, 32767 / 4) << "a one-shot reached the mixer and was heard";
  EXPECT_GT(farPeak, 0);
  // If level falls as 10 over distance, as for the lake above, 300 m gives about a thirtieth, well
  // within the tenth allowed.
  EXPECT_LT(farPeak, nearPeak / 10) << "300 m away is far quieter than 5 m";
  EXPECT_EQ(Peak(out, pausedFrom, pausedTo), 0) << "silent during the pause";
  EXPECT_GT(Peak(out, againFrom, againTo), 32767 / 4) << "heard again once the pause is cleared";
}

// SetUp opens no device, so changing the driver here still takes effect.
TEST_F(DeviceTest, WithoutADeviceTheGameRunsSilentAsHeadless) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_FALSE(audio->OpenDevice(&error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(audio->backend().live());
  EXPECT_FALSE(tick->samples) << "no bank synthesised for a device that is not there";
  rifle->PlayOneShot(tick);
  // The play is recorded although nothing can sound, so game logic that looks at the record works
  // without a device.
  EXPECT_EQ(audio->HeardCount("tick"), 1);
}

}  // namespace
