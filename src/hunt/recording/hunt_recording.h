// The recording of the last hunt and its replay. Each hunt (a mission's scene loading) is
// recorded into the data folder as "last-hunt.replay": its start (the random state, the clocks,
// the stored values and statics the hunt reads), every frame's step and input, and at its end
// the outcome (won or lost, kills, head and body kills, pay). A replay plays such a file again
// in a scratch game and checks that it ends the same way (docs/replay.md).
#pragma once
#include <memory>
#include <string>

#include "platform/core/runtime.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"

namespace hunt {

inline constexpr const char* kLastHuntFile = "last-hunt.replay";

class HuntRecording : public rt::Service {
 public:
  explicit HuntRecording(rt::Engine& engine) : engine_(engine) {}
  // On by default; tests and benchmarks may turn it off (for the whole process).
  static void SetEnabled(bool on);
  static bool enabled();

  void OnSceneLoading(const std::string& name) override;
  void OnFrameEnd() override;
  // The game quits mid-hunt: the hunt is left where it stands.
  void OnUnloadAll() override;

  bool recording() const { return recorder_.recording(); }
  // The player left the game (AppPause): kept as the mark "leave" of the next frame.
  void NoteLeave() { recorder_.Mark(kLeaveMark); }
  static constexpr const char* kLeaveMark = "leave";
  // The outcome of the last hunt recorded in this engine (empty result: none yet).
  const rt::Recording::Outcome& lastOutcome() const { return last_; }
  std::string path() const;

 private:
  rt::Engine& engine_;
  rt::Recorder recorder_;
  rt::Recording::Outcome last_;
};

// The store keys a hunt reads at its start that decide how it goes.
const std::vector<std::string>& HuntStoreKeys();
// The hunt's outcome as things stand in `engine`: "won" or "lost" once paid, else "left"; the
// kills, the head and body kills, the pay and the balance after it.
rt::Recording::Outcome HuntOutcome(const rt::Engine& engine);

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
