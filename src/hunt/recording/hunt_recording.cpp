// The recording of each hunt into the data folder, and the replay of one.
#include "hunt/recording/hunt_recording.h"

#include <filesystem>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/vuvure_counter.h"
#include "platform/app/app_pause.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "progress/keys.h"
#include "progress/missions.h"

namespace hunt {

DINO_SERVICE(HuntRecording, 90)
namespace {

bool recordingOn = true;

// Leaving the game pauses a running hunt without any input: the recording keeps it as a mark.
const bool notesLeave = rt::AppPause::Register("recording", [](rt::Engine& engine) {
  if (auto* rec = engine.GetService<HuntRecording>()) rec->NoteLeave();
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
  return engine_.dataDir().empty() ? std::string() : (std::filesystem::path(engine_.dataDir()) / kLastHuntFile).string();
}

const std::vector<std::string>& HuntStoreKeys() {
  static const std::vector<std::string> k = [] {
    std::vector<std::string> v;
    for (std::string_view key : {keys::kPlayerGuns, keys::kBulletGun, keys::kShownGun, keys::kSelectedAnimal, keys::kFx,
                                 keys::kMusic, keys::kEffectsVolume, keys::kMusicVolume, keys::kEarnings,
                                 keys::kLookSensitivity, keys::kLeftHanded})
      v.emplace_back(key);
    for (int q = 0; q < 4; ++q) {
      v.emplace_back(keys::QuarryKeysFor(q)->level);
      v.emplace_back(keys::QuarryKeysFor(q)->completed);
    }
    return v;
  }();
  return k;
}

rt::Recording::Outcome HuntOutcome(const rt::Engine& engine) {
  rt::Recording::Outcome o;
  const bool paid = !GUI_Controller::adstatus;
  o.result = paid && GUI_Controller::missionsuccess ? "won" : paid && GUI_Controller::missionfailed ? "lost" : "left";
  const GUI_Controller* hunt = engine.FindObjectOfType<GUI_Controller>(true);
  o.counts = {{"kills", VuvureCounter::killedanimals},
              {"head", VuvureCounter::headshoots},
              {"body", VuvureCounter::bodyshoots},
              {"pay", hunt ? hunt->total : 0},
              {"balance", rt::Prefs::GetInt(keys::kEarnings)}};
  return o;
}

void HuntRecording::OnSceneLoading(const std::string& name) {
  // A hunt left before its result (the pause menu's buttons) ends its recording here.
  if (recorder_.recording()) recorder_.Finish(last_ = HuntOutcome(engine_));
  if (!recordingOn || !IsHuntScene(name)) return;
  const std::string file = path();
  if (file.empty()) return;
  std::string why;
  if (!recorder_.Start(engine_, file, rt::CaptureStart(engine_, name, HuntStoreKeys()), &why))
    rt::Log::Warning("the hunt is not recorded: " + why);
}

void HuntRecording::OnUnloadAll() {
  if (recorder_.recording()) recorder_.Finish(last_ = HuntOutcome(engine_));
}

void HuntRecording::OnFrameEnd() {
  // The result is paid in the frame its panel shows: the outcome is complete at that frame's end.
  if (!recorder_.recording() || GUI_Controller::adstatus) return;
  if (!GUI_Controller::missionsuccess && !GUI_Controller::missionfailed) return;
  recorder_.Finish(last_ = HuntOutcome(engine_));
}

// ---- the replay

std::unique_ptr<Replay> Replay::Start(rt::Engine& engine, rt::Recording recording, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!engine.HasScene(recording.scene)) return fail("the recording's scene \"" + recording.scene + "\" is not in this game");
  auto* input = engine.GetService<rt::InputService>();
  if (!input) return fail("no input service to play the recording into");
  for (std::size_t k = 0; k < recording.frames.size(); ++k)
    for (const std::string& m : recording.Marks(k))
      if (m != HuntRecording::kLeaveMark)
        return fail("frame " + std::to_string(k + 1) + " has a mark \"" + m + "\" this game does not know");
  std::unique_ptr<Replay> r(new Replay(engine, std::move(recording)));
  std::string why;
  if (!rt::RestoreStart(engine, r->r_, &why)) return fail(why);
  auto backend = std::make_unique<rt::PlaybackBackend>(r->r_);
  r->backend_ = backend.get();
  r->previous_ = input->TakeBackend();
  input->SetBackend(std::move(backend));
  if (!engine.LoadSceneNow(r->r_.scene)) return fail("the recording's scene \"" + r->r_.scene + "\" did not load");
  return r;
}

Replay::~Replay() {
  auto* input = engine_.GetService<rt::InputService>();
  if (backend_ && input && input->backend() == backend_) input->SetBackend(std::move(previous_));
}

void Replay::BeforeFrame(std::size_t k) {
  if (k >= r_.frames.size()) return;
  // The player left (the hunt's pause hook runs) and, as far as the hunt can tell, came back at
  // once: the audio pause ends, and a later leave counts again.
  for (std::size_t i = 0, n = r_.Marks(k).size(); i < n; ++i) {
    rt::AppPause::Leave(engine_);
    rt::AppPause::Return(engine_);
  }
}

void Replay::PlayAll() {
  if (!backend_) return;
  for (std::size_t k = backend_->polled(); k < r_.frames.size(); ++k) {
    BeforeFrame(k);
    engine_.Frame(r_.frames[k].step);
  }
}

bool Replay::Finish(std::string* message) {
  if (!backend_) {
    if (message) *message = "the replay has finished already";
    return false;
  }
  auto* rec = engine_.GetService<HuntRecording>();
  played_ = rec && !rec->lastOutcome().result.empty() ? rec->lastOutcome() : HuntOutcome(engine_);
  std::string m;
  bool same = played_ == r_.outcome;
  if (backend_->polled() < r_.frames.size())
    m = "the replay stopped after " + std::to_string(backend_->polled()) + " of " + std::to_string(r_.frames.size()) + " frames; ";
  if (backend_->refused()) m += std::to_string(backend_->refused()) + " recorded events were refused (" + backend_->firstRefusal() + "); ";
  if (same) m += "the replay ended as recorded: " + rt::DescribeOutcome(played_);
  else m += "the replay went differently: recorded " + rt::DescribeOutcome(r_.outcome) + ", replayed " + rt::DescribeOutcome(played_);
  if (message) *message = m;
  const bool clean = backend_->refused() == 0;
  auto* input = engine_.GetService<rt::InputService>();
  if (input && input->backend() == backend_) input->SetBackend(std::move(previous_));
  backend_ = nullptr;
  return same && clean;
}

}  // namespace hunt
