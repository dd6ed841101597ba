// The replay of a recorded hunt (hunt/hunt_recording.h): plays the file again in a scratch game
// and checks that it ends as recorded (--replay, the replay tests; docs/replay.md).
#pragma once
#include <memory>
#include <string>

#include "hunt/recording/hunt_recording.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/replay/recorder.h"

namespace hunt {

// A recording being played: made by StartReplay, which restores the recorded start into the
// current store (the caller's scratch store, never the player's) and loads the scene; the caller
// runs frame k with frame(k).step; Finish then compares the outcome.
class Replay {
 public:
  static std::unique_ptr<Replay> Start(rt::Engine& engine, rt::Recording recording, std::string* error);
  ~Replay();
  const rt::Recording& recording() const { return r_; }
  std::size_t frameCount() const { return r_.frames.size(); }
  // What befell the game before frame k, played back (the player leaving it); then the caller
  // runs the frame.
  void BeforeFrame(std::size_t k);
  // Plays every frame at once (headless).
  void PlayAll();
  // True when the replay ended as the recording did; otherwise false and `message` says how
  // they differ. The playback's input is taken off the engine.
  bool Finish(std::string* message);
  const rt::Recording::Outcome& played() const { return played_; }

 private:
  Replay(rt::Engine& engine, rt::Recording r) : engine_(engine), r_(std::move(r)) {}
  rt::Engine& engine_;
  rt::Recording r_;
  rt::PlaybackBackend* backend_ = nullptr;
  std::unique_ptr<rt::InputBackend> previous_;
  rt::Recording::Outcome played_;
};

}  // namespace hunt
