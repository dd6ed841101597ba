// The recording of the last hunt. Each hunt (a mission's scene loading) is
// recorded into the data folder as "last-hunt.replay": its start (the random state, the clocks,
// the stored values and statics the hunt reads), every frame's step and input, and at its end
// the outcome (won or lost, kills, head and body kills, pay). A replay (autoplay/hunt_replay.h)
// plays such a file again in a scratch game and checks that it ends the same way (docs/replay.md).
#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/replay/recorder.h"
#include "platform/replay/recording.h"

namespace hunt {

inline constexpr const char* kLastHuntFile = "last-hunt.replay";

// The recorder captures and restores the engine's clocks: the service holds its engine for it
// alone, and sees the game through the engine's world.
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
// The hunt's outcome as things stand in `world`: "won" or "lost" once paid, else "left"; the
// kills, the head and body kills, the pay and the balance after it.
rt::Recording::Outcome HuntOutcome(const rt::World& world);

}  // namespace hunt
