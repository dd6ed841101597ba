// Recording a session as it is played, and playing one back: the recorder hears the input
// service and writes the file as it goes (a game killed mid-session leaves what was written,
// which the reader refuses cleanly); the playback backend feeds the recorded events at their
// frames, after RestoreStart has put the engine, the store and the statics back as they were.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/input/input.h"
#include "platform/replay/recording.h"

namespace rt {

class Engine;

// The start of a recording as things stand: `scene`, the random state, the clocks, the screen,
// what is held, the stored values under `storeKeys` that exist, and every registered static.
Recording CaptureStart(Engine& engine, const std::string& scene, const std::vector<std::string>& storeKeys);

class Recorder : public InputListener {
 public:
  ~Recorder() override;

  // Writes `start`'s header to `path` (replacing the file) and listens to the engine's input
  // from now on; false, with the reason, when the file cannot be written.
  bool Start(Engine& engine, const std::string& path, const Recording& start, std::string* error);
  // Writes the outcome line, closes the file and stops listening.
  void Finish(const Recording::Outcome& outcome);
  // Stops without an outcome (what is written stays, and is refused as unfinished).
  void Abandon();
  bool recording() const { return file_ != nullptr; }
  std::size_t frames() const { return frames_; }

  // Notes a mark (Recording::Marks) for the next frame.
  void Mark(std::string name) {
    if (file_) marks_.push_back(std::move(name));
  }
  void OnInputEvent(const InputEvent& event) override { pending_.push_back(event); }
  void OnInputStep() override;

 private:
  void Write(bool force);
  void Stop();

  Engine* engine_ = nullptr;
  std::FILE* file_ = nullptr;
  std::vector<InputEvent> pending_;
  std::vector<std::string> marks_;
  std::string buffer_;
  float unwritten_ = 0;  // seconds of frames in the buffer
  std::size_t frames_ = 0;
};

// Sets back what `r` recorded at its start: the stored values (into the current store), the
// statics, the random state, the clocks and the input's screen and held state. Between frames,
// before the recorded scene loads. False, with the reason, for a static this game does not have.
bool RestoreStart(Engine& engine, const Recording& r, std::string* error);

// Feeds frame k's recorded events at the k-th poll. Events the input service refuses (a
// file whose events contradict one another) are counted.
class PlaybackBackend : public InputBackend {
 public:
  explicit PlaybackBackend(const Recording& r) : r_(r) {}
  void Poll(InputService& input) override;
  std::size_t polled() const { return next_; }
  int refused() const { return refused_; }
  const std::string& firstRefusal() const { return firstRefusal_; }

 private:
  const Recording& r_;
  std::size_t next_ = 0;
  int refused_ = 0;
  std::string firstRefusal_;
};

}  // namespace rt
