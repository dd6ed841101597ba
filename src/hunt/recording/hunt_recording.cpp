// The recording of each hunt into the data folder.
#include "hunt/recording/hunt_recording.h"

#include <filesystem>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/core/log.h"
#include "platform/host/app_pause.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace hunt {

// Starts a recording when a mission's scene loads and finishes it at the end of the frame that
// pays the result, or earlier if another scene loads or everything unloads. Each of these ends
// takes its result from HuntOutcome, which reads process-wide statics, so it has to run before the
// next scene's GUI_Controller resets them in Awake. One recorder and one file serve all hunts, so
// the old recording is closed before a new one starts.
DINO_SERVICE(HuntRecording)
namespace {

bool recordingOn = true;

// Leaving the game pauses a running hunt without any input: the recording keeps it as a mark.
const bool notesLeave = rt::AppPause::Register("recording", [](rt::World& world) {
  // The hook is registered once for the process, so a world without this service is passed over.
  if (auto* rec = world.GetService<HuntRecording>()) rec->NoteLeave();
});

bool IsHuntScene(const std::string& name) {
  for (int q = 0; q < 4; ++q)
    for (int l = 1; l <= keys::kLevelCount; ++l)
      if (const progress::Mission* m = progress::FindMission(q, l); m && m->scene == name) return true;
  return false;
}

}  // namespace

void HuntRecording::SetEnabled(bool on) { recordingOn = on; }
bool HuntRecording::enabled() { return recordingOn; }

std::string HuntRecording::path() const {
  const std::string& dir = rt::WorldOf(engine_).dataDir();
  // An empty data folder gives an empty path, which OnSceneLoading takes as "do not record".
  return dir.empty() ? std::string() : (std::filesystem::path(dir) / kLastHuntFile).string();
}

const std::vector<std::string>& HuntStoreKeys() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> v;
    for (std::string_view key :
         {keys::kPlayerGuns, keys::kBulletGun, keys::kShownGun, keys::kSelectedAnimal, keys::kFx, keys::kMusic,
          keys::kEffectsVolume, keys::kMusicVolume, keys::kEarnings, keys::kLookSensitivity, keys::kLeftHanded})
      v.emplace_back(key);
    // Each of the four quarries adds its level key and its completed key, eight entries in all.
    for (int q = 0; q < 4; ++q) {
      v.emplace_back(keys::QuarryKeysFor(q)->level);
      v.emplace_back(keys::QuarryKeysFor(q)->completed);
    }
    return v;
  }();
  return k;
}

rt::Recording::Outcome HuntOutcome(const rt::World& world) {
  rt::Recording::Outcome o;
  // A raised end flag is not enough: missionfailed goes up in Update but the pay follows in OnGUI,
  // and until then the result reads "left".
  const bool paid = !GUI_Controller::adstatus;
  o.result = paid && GUI_Controller::missionsuccess ? "won" : paid && GUI_Controller::missionfailed ? "lost" : "left";
  const GUI_Controller* hunt = world.FindObjectOfType<GUI_Controller>(true);
  o.counts = {{"kills", VuvureCounter::killedanimals},
              {"head", VuvureCounter::headshoots},
              {"body", VuvureCounter::bodyshoots},
              {"pay", hunt ? hunt->total : 0},
              {"balance", rt::Prefs::GetInt(keys::kEarnings)}};
  return o;
}

void HuntRecording::OnSceneLoading(const std::string& name) {
  // A hunt left before its result (the pause menu's buttons) ends its recording here.
  if (recorder_.recording()) recorder_.Finish(last_ = HuntOutcome(rt::WorldOf(engine_)));
  // Tested after the finish above, so switching recording off still closes a hunt already being
  // recorded.
  if (!recordingOn || !IsHuntScene(name)) return;
  const std::string file = path();
  if (file.empty()) return;
  std::string why;
  if (!recorder_.Start(engine_, file, rt::CaptureStart(engine_, name, HuntStoreKeys()), &why))
    rt::Log::Warning("the hunt is not recorded: " + why);
}

void HuntRecording::OnUnloadAll() {
  if (recorder_.recording()) recorder_.Finish(last_ = HuntOutcome(rt::WorldOf(engine_)));
}

void HuntRecording::OnFrameEnd() {
  // The result is paid in the frame its panel shows: the outcome is complete at that frame's end.
  if (!recorder_.recording() || GUI_Controller::adstatus) return;
  // adstatus is also down before a first controller's Awake, so one end flag must be up too.
  if (!GUI_Controller::missionsuccess && !GUI_Controller::missionfailed) return;
  recorder_.Finish(last_ = HuntOutcome(rt::WorldOf(engine_)));
}

}  // namespace hunt
