// Playing a recorded hunt again and comparing how it ends.
#include "autoplay/hunt_replay.h"

#include "platform/host/app_pause.h"

namespace hunt {

// Everything that can be refused without touching the engine is checked first; from RestoreStart
// on, a failure returns through r's destructor, which puts back the input backend if it was
// already swapped.
std::unique_ptr<Replay> Replay::Start(rt::Engine& engine, rt::Recording recording, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  if (!engine.HasScene(recording.scene))
    return fail("the recording's scene \"" + recording.scene + "\" is not in this game");
  auto* input = engine.GetService<rt::InputService>();
  if (!input) return fail("no input service to play the recording into");
  // BeforeFrame only counts a frame's marks and plays each as a leave, so any other mark has to be
  // turned down here.
  for (std::size_t k = 0; k < recording.frames.size(); ++k)
    for (const std::string& m : recording.Marks(k))
      if (m != HuntRecording::kLeaveMark)
        return fail("frame " + std::to_string(k + 1) + " has a mark \"" + m + "\" this game does not know");
  std::unique_ptr<Replay> r(new Replay(engine, std::move(recording)));
  std::string why;
  if (!rt::RestoreStart(engine, r->r_, &why)) return fail(why);
  auto backend = std::make_unique<rt::PlaybackBackend>(r->r_);
  // The input service takes ownership below; this raw pointer stays for reading progress and
  // refusals, and for recognising the backend later.
  r->backend_ = backend.get();
  r->previous_ = input->TakeBackend();
  input->SetBackend(std::move(backend));
  if (!engine.LoadSceneNow(r->r_.scene)) return fail("the recording's scene \"" + r->r_.scene + "\" did not load");
  return r;
}

Replay::~Replay() {
  // Does nothing after Finish, which clears backend_, or when another backend has since been
  // installed over the playback.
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
  // Starts at the frames already polled, so a replay stepped by hand carries on: with 3 of 10
  // polled, k runs from 3 to 9.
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
  // The outcome the hunt recorded at its result is preferred; without one, the engine's present
  // state is compared.
  played_ = rec && !rec->lastOutcome().result.empty() ? rec->lastOutcome() : HuntOutcome(engine_);
  std::string m;
  bool same = played_ == r_.outcome;
  if (backend_->polled() < r_.frames.size())
    m = "the replay stopped after " + std::to_string(backend_->polled()) + " of " + std::to_string(r_.frames.size()) +
        " frames; ";
  if (backend_->refused())
    m += std::to_string(backend_->refused()) + " recorded events were refused (" + backend_->firstRefusal() + "); ";
  if (same) m += "the replay ended as recorded: " + rt::DescribeOutcome(played_);
  else
    m += "the replay went differently: recorded " + rt::DescribeOutcome(r_.outcome) + ", replayed " +
         rt::DescribeOutcome(played_);
  if (message) *message = m;
  // Read before the swap below, which gives up the playback backend that backend_ points to.
  const bool clean = backend_->refused() == 0;
  auto* input = engine_.GetService<rt::InputService>();
  if (input && input->backend() == backend_) input->SetBackend(std::move(previous_));
  backend_ = nullptr;
  // Refused events fail the replay even when the outcomes match; stopping early only adds to the
  // message.
  return same && clean;
}

}  // namespace hunt
