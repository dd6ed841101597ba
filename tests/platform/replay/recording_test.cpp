// The recording's file: what is written reads back the same, a damaged or cut file is refused with
// a message (never crashed on), and the recorder writes as it goes, frame by frame.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"

namespace {

using K = rt::InputEvent::Kind;

// A recording that uses the awkward corners of the format: extreme numbers, text that needs
// escaping, empty fields and frames without events. The round trip compares it field by field, and
// the refusal test cuts its text short.
rt::Recording Sample() {
  rt::Recording r;
  r.scene = "Level5";
  // The largest unsigned 64-bit number; reading it through a signed integer or a double would not
  // give it back.
  r.random = 18446744073709551615ull;
  r.clock = {123.45678901234567, 130.25, 0.013333333333333334, 7777, 0.5f};
  r.screenWidth = 2400;
  r.screenHeight = 1080;
  r.pixelDensity = 2.75f;
  r.held = {{10.5f, 20.25f}, true, {{3, {1, 2}}}, {rt::Key::LeftShift, rt::Key::W}, {{"Mouse X", -0.1f}}};
  // The number is the smallest 32-bit int. In the odd text, tab and newline would break a format
  // of lines, and the backslash before the 0 must come back as two characters, not as a zero byte.
  r.values = {{rt::Recording::Value::Kind::Int, "PlayerGuns", "-2147483648"},
              {rt::Recording::Value::Kind::Text, "Gun1", ""},
              {rt::Recording::Value::Kind::Text, "odd key", "back\\slash, tab\t, new\nline \\0"},
              // Bytes above 0x7f pass as they are whatever the sign of char; DEL is escaped.
              {rt::Recording::Value::Kind::Text, "caf\xc3\xa9", "\x80\xff \x7f\xc3\xa9"},
              {rt::Recording::Value::Kind::Static, "GUI_Controller.hint", "Hunt Two Stegosaurus's by sniper gun."}};
  r.AddFrame(1.0f / 60, {}, {{K::TouchDown, 0, {640, 224}, 0, {}}, {K::Axis, 0, {}, 1e-7f, "Mouse Y"}});
  r.AddFrame(
      0.1f, {"leave"},
      {{K::TouchMove, 0, {641.5f, 223}, 0, {}}, {K::TouchUp, 0, {641.5f, 223}, 0, {}}, {K::TouchCancel, 4, {}, 0, {}}});
  // A step of 0, two marks and no events still make a frame.
  r.AddFrame(0, {"leave", "odd mark"}, {});
  r.AddFrame(1.0f / 30, {},
             {{K::PointerDown, 0, {1, 2}, 0, {}},
              {K::PointerMove, 0, {-3, 4e5f}, 0, {}},
              {K::PointerUp, 0, {5, 6}, 0, {}},
              {K::KeyDown, static_cast<int>(rt::Key::Mouse0), {}, 0, {}},
              {K::KeyUp, static_cast<int>(rt::Key::R), {}, 0, {}}});
  // The pay does not fit in 32 bits, so counts have to be read and written as 64-bit numbers.
  r.outcome = {"won", {{"kills", 2}, {"pay", -9000000000ll}}};
  return r;
}

// Numbers are compared exactly, not within a tolerance, so the text has to carry enough digits to
// restore each float and double. A failed ASSERT here leaves this helper only, before a shorter
// list could be indexed past its end.
void ExpectSame(const rt::Recording& a, const rt::Recording& b) {
  EXPECT_EQ(a.scene, b.scene);
  EXPECT_EQ(a.random, b.random);
  EXPECT_EQ(a.clock.time, b.clock.time);
  EXPECT_EQ(a.clock.unscaledTime, b.clock.unscaledTime);
  EXPECT_EQ(a.clock.physicsAccumulator, b.clock.physicsAccumulator);
  EXPECT_EQ(a.clock.frameCount, b.clock.frameCount);
  EXPECT_EQ(a.clock.timeScale, b.clock.timeScale);
  EXPECT_EQ(a.screenWidth, b.screenWidth);
  EXPECT_EQ(a.screenHeight, b.screenHeight);
  EXPECT_EQ(a.pixelDensity, b.pixelDensity);
  EXPECT_EQ(a.held.mouse, b.held.mouse);
  EXPECT_EQ(a.held.mouseHeld, b.held.mouseHeld);
  EXPECT_EQ(a.held.fingers, b.held.fingers);
  EXPECT_EQ(a.held.keys, b.held.keys);
  EXPECT_EQ(a.held.axes, b.held.axes);
  EXPECT_EQ(a.values, b.values);
  ASSERT_EQ(a.frames.size(), b.frames.size());
  for (std::size_t i = 0; i < a.frames.size(); ++i) {
    EXPECT_EQ(a.frames[i].step, b.frames[i].step) << "frame " << i;
    EXPECT_EQ(a.Marks(i), b.Marks(i)) << "frame " << i;
    // Marks and events are asked for by frame index, because the recording keeps them in one
    // shared list of entries and not inside the frames.
    const std::vector<rt::InputEvent> ea = a.Events(i), eb = b.Events(i);
    ASSERT_EQ(ea.size(), eb.size()) << "frame " << i;
    for (std::size_t j = 0; j < ea.size(); ++j) {
      const rt::InputEvent &x = ea[j], &y = eb[j];
      EXPECT_TRUE(x.kind == y.kind && x.id == y.id && x.position == y.position && x.value == y.value &&
                  x.name == y.name)
          << "frame " << i << " event " << j;
    }
  }
  EXPECT_EQ(a.outcome, b.outcome);
}

TEST(Recording, ReadsBackExactlyWhatWasWritten) {
  const rt::Recording r = Sample();
  rt::Recording back;
  std::string why;
  ASSERT_TRUE(rt::ParseRecording(rt::FormatRecording(r), &back, &why)) << why;
  ExpectSame(r, back);
}

// Each case pairs a bad text with a part of the message it must give. The first loop checks the
// reason, the second only that some reason is given.
TEST(Recording, RefusesBadFilesWithAMessage) {
  const std::string good = rt::FormatRecording(Sample());
  const std::string head = "dinoscope-replay 1\nscene Level5\nhunt\n";
  struct Case {
    std::string text, message;
  } cases[] = {
      {"", "empty: not a recording"},
      {"PK\x03\x04garbage\n", "not a recording"},
      {"dinoscope-replay 2\n", "recording version 2, this game reads version 1"},
      {good.substr(0, good.size() - 1), "cut short (no end of line)"},
      {good.substr(0, good.find("end ")), "without the hunt's outcome"},
      {"dinoscope-replay 1\nscene Level5\n", "cut short in its header"},
      {"dinoscope-replay 1\nhunt\n", "no scene line"},
      {head + "f nan\nend won\n", "line 4: a frame step of 0 to 3600 seconds"},
      {head + "f -0.1\nend won\n", "a frame step"},
      {head + "td 0 1 2\nend won\n", "an event before the first frame"},
      {head + "f 0.1\nkd NoSuchKey\nend won\n", "no key named \"NoSuchKey\""},
      {head + "f 0.1\ntd -1 1 2\nend won\n", "finger ids are 0 and up"},
      {head + "f 0.1\ntd 0 1\nend won\n", "\"td\" takes 3 values, got 2"},
      {head + "f 0.1\npm 1 inf\nend won\n", "not a finite number"},
      {head + "f 0.1\nax Mouse\\q 1\nend won\n", "a bad axis name"},
      {head + "f 0.1\n\nend won\n", "line 5: empty"},
      {head + "f 0.1\nm\nend won\n", "\"m\" takes 1 values, got 0"},
      {head + "end won kills\n", "pairs of a name and a count"},
      {head + "end won\nf 0.1\n", "a line after the outcome"},
      {"dinoscope-replay 1\nscene Level5\nclock 1 1 5 0 1\nhunt\nend won\n", "clock values out of range"},
      // Clocks no session reaches, which would overflow the hunt's whole seconds.
      {"dinoscope-replay 1\nscene Level5\nclock 1e17 0 0 0 1\nhunt\nend won\n", "clock values out of range"},
      {"dinoscope-replay 1\nscene Level5\nclock 9007199254740992 0 0 0 1\nhunt\nend won\n",
       "clock values out of range"},
      {"dinoscope-replay 1\nscene Level5\nclock 0 1e300 0 0 1\nhunt\nend won\n", "clock values out of range"},
      {"dinoscope-replay 1\nscene Level5\nclock 3.4028235e+38 0 0 0 1\nhunt\nend won\n", "clock values out of range"},
      {"dinoscope-replay 1\nscene Level5\nclock 1073741824.5 0 0 0 1\nhunt\nend won\n", "clock values out of range"},
      {"dinoscope-replay 1\nscene Level5\nclock 0 0 0 1099511627777 1\nhunt\nend won\n", "clock values out of range"},
      {"dinoscope-replay 1\nscene Level5\nint PlayerGuns 1.5\nhunt\nend won\n", "not a whole number"},
      {head + "f " + std::string(5000, '1') + "\n", "longer than 4096 bytes"},
      // Raw control bytes are escaped when the file is written again: four bytes each.
      {head + "end won " + std::string(1500, '\x1f') + " 1\n", "longer than 4096 bytes once written again"},
  };
  for (const Case& c : cases) {
    rt::Recording r;
    // A marker value: a refused file must leave the caller's recording as it was, so parsing may
    // not fill it in as it goes.
    r.scene = "untouched";
    std::string why;
    EXPECT_FALSE(rt::ParseRecording(c.text, &r, &why)) << c.message;
    EXPECT_NE(why.find(c.message), std::string::npos) << "got: " << why;
    EXPECT_EQ(r.scene, "untouched");
  }
  // Every cut of a good file, at any byte, is refused.
  for (std::size_t n = 0; n < good.size(); ++n) {
    // Both are new for each cut, so a message left from the previous one cannot satisfy the check.
    // The length stops at one byte less than the whole, which is the file without its last
    // newline.
    rt::Recording r;
    std::string why;
    EXPECT_FALSE(rt::ParseRecording(std::string_view(good).substr(0, n), &r, &why)) << "cut at " << n;
    EXPECT_FALSE(why.empty());
  }
}

TEST(Recording, RefusesMoreEventsInAFrameThanTheBound) {
  std::string text = "dinoscope-replay 1\nscene Level5\nhunt\nf 0.1\n";
  // The <= adds one event more than the bound allows, all in the single frame opened above.
  for (std::size_t i = 0; i <= rt::Recording::kMaxEventsPerFrame; ++i) text += "pm 1 1\n";
  text += "end won\n";
  rt::Recording r;
  std::string why;
  EXPECT_FALSE(rt::ParseRecording(text, &r, &why));
  EXPECT_NE(why.find("more than 256 events in one frame"), std::string::npos) << why;
}

// The densest lines the format has (a frame of no events, a key change, a finger's cancel, an
// axis) take at most four times their bytes once read: what a 64 MB file may cost.
TEST(Recording, TakesAFewTimesItsFileInMemoryHoweverDense) {
  const char* dense[] = {"f 0\n", "kd A\n", "tc 0\n", "ax a 1\n", "m b\n"};
  for (const char* line : dense) {
    std::string text = "dinoscope-replay 1\nscene Level5\nhunt\n";
    // 255 lines a frame stay under the bound of 256 events, so the text can grow to 510,000
    // entries without being refused.
    for (int f = 0; f < 2000; ++f) {
      text += "f 0\n";
      // For the bare frame line, the 2000 frames are themselves the dense content.
      if (line[0] != 'f')
        for (int i = 0; i < 255; ++i) text += line;
    }
    text += "end won\n";
    rt::Recording r;
    std::string why;
    ASSERT_TRUE(rt::ParseRecording(text, &r, &why)) << line << why;
    // Capacity is counted, not size, so the spare room the vectors keep after growing is part of
    // the cost.
    const std::size_t held =
        r.frames.capacity() * sizeof(rt::Recording::Frame) + r.entries.capacity() * sizeof(rt::Recording::Entry);
    // For "m b" a frame is 4 + 255 * 4 = 1024 bytes of text, so it may hold at most 4096 bytes
    // once read, about 16 for each entry. A larger Entry or Frame struct can fail this.
    EXPECT_LE(held, 4 * text.size()) << line;
  }
  std::string names = "dinoscope-replay 1\nscene Level5\nhunt\nf 0\n";
  // One name more than the bound, each different through its number. A new frame starts at every
  // 128th name, so no frame holds more than 128 events and the limit on names is the one that is
  // met, not the limit on events.
  for (std::size_t i = 0; i <= rt::Recording::kMaxNames; ++i)
    names += (i % 128 == 127 ? "f 0\nax a" : "ax a") + std::to_string(i) + " 1\n";
  rt::Recording r;
  std::string why;
  EXPECT_FALSE(rt::ParseRecording(names + "end won\n", &r, &why));
  EXPECT_NE(why.find("more than 256 different axis names and marks"), std::string::npos) << why;
}

// Gives each test an engine with an input service and a folder of its own process. A recorder made
// inside a test body is destroyed before TearDown removes the folder.
class Recorder : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = std::filesystem::temp_directory_path() / ("dinoscope-recorder-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    input_ = engine_.AddService<rt::InputService>();
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // Returns the file as it is on disk at that moment, also while the recorder is still writing it.
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
  rt::Engine engine_;
  rt::InputService* input_ = nullptr;
};

TEST_F(Recorder, WritesAsItGoesAndAKilledGameLeavesAFileThatIsRefused) {
  const std::string path = (dir_ / "hunt.replay").string();
  // The frame after this lets the key take effect before CaptureStart looks, so it belongs to the
  // held state and not to the first frame's events.
  input_->KeyDown(rt::Key::LeftShift);  // held before the recording starts
  engine_.Frame(1.0f / 60);
  rt::Recorder rec;
  std::string why;
  ASSERT_TRUE(rec.Start(engine_, path, rt::CaptureStart(engine_, "Level1", {}), &why)) << why;
  input_->BeginTouch(0, {10, 20});  // between frames: applies in the next frame, the recording's first
  engine_.Frame(1.0f / 60);
  engine_.Frame(0.25f);  // a stall: the step as given is recorded, not the clamped one
  // Both wait for the next frame, the third recorded one, and must be kept in the order they were
  // given.
  input_->EndTouch(0, {11, 21});
  input_->SetAxis("Mouse X", 0.5f);
  // Sixty steps of 1/60 make up the second of play after which the file is looked at, before
  // Finish has been called.
  for (int i = 0; i < 60; ++i) engine_.Frame(1.0f / 60);

  // A second of frames is on disk, without an outcome: what a killed game leaves.
  rt::Recording r;
  EXPECT_FALSE(rt::ParseRecording(Read(path), &r, &why));
  EXPECT_NE(why.find("without the hunt's outcome"), std::string::npos) << why;

  // Finish adds the outcome, the one thing the same file lacked a moment ago, and now it reads
  // back.
  rec.Finish({"lost", {{"kills", 1}}});
  ASSERT_TRUE(rt::ReadRecording(path, &r, &why)) << why;
  EXPECT_EQ(r.scene, "Level1");
  EXPECT_EQ(r.held.keys, std::vector<rt::Key>{rt::Key::LeftShift});
  // The touch frame, the stall and the sixty after it: 1 + 1 + 60. The frame run before Start is
  // not among them.
  ASSERT_EQ(r.frames.size(), 62u);
  // 0.25 is exact in binary, so it can be compared for equality.
  EXPECT_EQ(r.frames[1].step, 0.25f);
  ASSERT_EQ(r.Events(0).size(), 1u);
  EXPECT_EQ(r.Events(0)[0].kind, K::TouchDown);
  EXPECT_TRUE(r.Events(1).empty());
  ASSERT_EQ(r.Events(2).size(), 2u);
  EXPECT_EQ(r.Events(2)[0].kind, K::TouchUp);
  EXPECT_EQ(r.Events(2)[1].name, "Mouse X");
  // The extra parentheses keep the macro from taking the commas inside the braces as separators
  // between its arguments.
  EXPECT_EQ(r.outcome, (rt::Recording::Outcome{"lost", {{"kills", 1}}}));
  // Finish has to detach the recorder from the input service; rec is still alive here, so its
  // destructor cannot be what did it.
  EXPECT_EQ(input_->listener(), nullptr);
}

TEST(RecordingFile, RefusesWhatIsNoRecordingFile) {
  rt::Recording r;
  std::string why;
  EXPECT_FALSE(rt::ReadRecording("no-such-file.replay", &r, &why));
  // The message must begin with the path, so whoever sees it knows which file was meant.
  EXPECT_EQ(why.rfind("no-such-file.replay: ", 0), 0u) << why;
  // On Linux a folder can be opened like a file and fails only when read, so it needs a message of
  // its own.
  EXPECT_FALSE(rt::ReadRecording(std::filesystem::temp_directory_path().string(), &r, &why));
  EXPECT_NE(why.find("is a folder, not a recording"), std::string::npos) << why;
}

}  // namespace
