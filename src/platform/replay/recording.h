// A recorded session: where it started (scene, random state, clocks, screen, what was held, the
// stored values and statics it read), each frame's step with the input events it took, and the
// outcome the game wrote at its end. Written and read as text lines (docs/replay.md).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/input/input.h"

namespace rt {

class Engine;

struct Recording {
  static constexpr int kVersion = 1;
  // The reader's bounds: a larger file or line, or more of anything, is refused.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  static constexpr std::size_t kMaxLineBytes = 4096;
  static constexpr std::size_t kMaxFrames = 1u << 22;     // over 19 hours at 60 frames a second
  static constexpr std::size_t kMaxEventsPerFrame = 256;  // marks included
  static constexpr std::size_t kMaxValues = 4096;         // stored values and statics together
  static constexpr float kMaxFrameStep = 3600;
  // The clocks a session reaches (2^30 seconds are 34 years; the hunt counts whole seconds in an
  // int), and the frames it runs by then at a thousand a second.
  static constexpr double kMaxClockSeconds = 1 << 30;
  static constexpr std::uint64_t kMaxFrameCount = std::uint64_t{1} << 40;

  struct Value {
    enum class Kind { Int, Text, Static };
    Kind kind = Kind::Int;
    std::string name;
    std::string text;  // the int in decimal, the text, or the static's value as rt::Statics gives it
    bool operator==(const Value&) const = default;
  };
  static constexpr std::size_t kMaxNames = 256;  // different axis names and marks
  // A frame: its step and where its entries (its marks and events) start in `entries`;
  // they run to the next frame's start. Kept flat and small (8 bytes a frame, 16 an entry), so
  // that a recording in memory is a few times its file at most, however dense its lines.
  struct Frame {
    float step = 0;  // as given to Engine::Frame
    std::uint32_t first = 0;
  };
  struct Entry {
    static constexpr std::uint8_t kMark = 0xff;  // else an InputEvent::Kind
    std::uint8_t kind = kMark;
    std::int32_t id = 0;  // the finger, the Key, or for an axis or a mark its name in `names`
    float a = 0, b = 0;   // the position, or an axis's value in `a`
  };
  struct Outcome {
    std::string result;                                     // one word: "won", "lost" ...
    std::vector<std::pair<std::string, long long>> counts;  // "kills" 3, "pay" 450 ...
    bool operator==(const Outcome&) const = default;
  };

  std::string scene;
  std::uint64_t random = 0;  // the random source's state
  EngineClock clock;
  int screenWidth = InputService::kDefaultWidth, screenHeight = InputService::kDefaultHeight;
  float pixelDensity = 1;
  InputHeld held;
  std::vector<Value> values;
  std::vector<Frame> frames;
  std::vector<Entry> entries;
  std::vector<std::string> names;
  Outcome outcome;

  // Adds a frame of `marks` (what befell the game before the frame that is no input, by name:
  // "leave", the player left it, as a window losing focus) and input `events`.
  void AddFrame(float step, const std::vector<std::string>& marks, const std::vector<InputEvent>& events);
  // Frame k's marks and events, in order.
  std::vector<std::string> Marks(std::size_t k) const;
  std::vector<InputEvent> Events(std::size_t k) const;

 private:
  std::size_t End(std::size_t k) const { return k + 1 < frames.size() ? frames[k + 1].first : entries.size(); }
};

// The lines of the header (everything before the first frame), of one frame, and the end line.
std::string RecordingHeader(const Recording& r);
void AppendFrame(std::string& out, float step, const std::vector<std::string>& marks,
                 const std::vector<InputEvent>& events);
std::string OutcomeLine(const Recording::Outcome& outcome);
// "won kills 3 pay 450", for messages.
std::string DescribeOutcome(const Recording::Outcome& outcome);

// The whole file's text.
std::string FormatRecording(const Recording& r);
// Reads a recording's text; false with a message naming the line on anything it cannot take
// (unknown version, bad number, a line cut short, no outcome at the end, sizes beyond the bounds).
bool ParseRecording(std::string_view text, Recording* out, std::string* error);
// Reads the file (at most kMaxFileBytes) and parses it; the message names the file.
bool ReadRecording(const std::string& path, Recording* out, std::string* error);

}  // namespace rt
