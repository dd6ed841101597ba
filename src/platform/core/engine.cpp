// The frame loop and the clocks: the steps of a frame in the order of the frame contract.
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"
#include "platform/core/prefetch.h"
#include "platform/core/reflection.h"

namespace rt {

Engine::Engine() {
  active_ = std::make_unique<Scene>();
  active_->name = "";
  // The two standing scenes take handles 1 and 2, so the first loaded scene gets 3.
  active_->handle = nextSceneHandle_++;
  persistent_ = std::make_unique<Scene>();
  persistent_->name = "DontDestroyOnLoad";
  persistent_->handle = nextSceneHandle_++;
  current_ = this;
}

Engine::~Engine() {
  // Unloading runs disable and destroy callbacks and notifies the services, so it has to come
  // before the services are released. Routine frames go before them too, since freeing a frame
  // runs the destructors of the locals it still holds.
  UnloadAll();
  routines_.FreeFrames();  // stopped with their components but not yet come to by the routine step
  services_.clear();
  if (current_ == this) current_ = nullptr;
}

void Engine::MakeCurrent() { current_ = this; }

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float dt) {
  // A negative step counts as zero, so the clocks do not run backwards.
  if (dt < 0) dt = 0;
  frameStep_ = dt;
  inFrame_ = true;
  ++frameCount_;
  unscaledTime_ += dt;
  unscaledDeltaTime_ = std::min(dt, kMaxFrameTime);
  // The cap applies before the scale: a long stall advances game time by at most kMaxFrameTime
  // times the scale. With a scale of 0 the game clock and fixed steps stand still, but frameCount_
  // still rises, so routines that wait for a frame go on.
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  // The scheduler needs the new time before the first callback below, because a routine started
  // there measures its wait from this clock.
  routines_.SetClock(time_, frameCount_);

  for (auto& s : services_) s->OnFrameStart();
  RunStarts();

  physicsAccumulator_ += deltaTime_;
  // Runs as many whole fixed steps as the accumulated time holds, possibly none, and carries the
  // remainder to the next frame. The slack lets a step run when rounding leaves the sum a hair
  // short.
  while (physicsAccumulator_ + kClockSlack >= kFixedStep) {
    physicsAccumulator_ -= kFixedStep;
    inFixedStep_ = true;
    RunList<CallbackList::FixedUpdate>();
    for (auto& s : services_) s->OnPhysicsStep(kFixedStep);
    inFixedStep_ = false;
  }
  // The slack can leave a tiny debt: a sum 1e-7 short of a step still runs it and ends at -1e-7,
  // which is dropped here.
  if (physicsAccumulator_ < 0) physicsAccumulator_ = 0;

  RunList<CallbackList::Update>();
  routines_.RunDue();
  RunList<CallbackList::LateUpdate>();
  for (auto& s : services_) s->OnRender();
  for (int i = 0; i < guiPasses_; ++i) RunList<CallbackList::OnGUI>();

  ProcessDestroys();
  if (!pendingLoad_.empty()) {
    // The name is moved to a local and the member cleared first, because callbacks during the load
    // may request another scene. Such a request then stays in pendingLoad_ for the end of the next
    // frame.
    std::string name = std::move(pendingLoad_);
    pendingLoad_.clear();
    LoadSceneNow(name);
  }
  inFrame_ = false;
  for (auto& s : services_) s->OnFrameEnd();
}

// Sets the clocks only. Waits and delayed destroys already queued hold absolute times and are not
// shifted to the new clock. It must be called between frames, and a negative scale becomes 0.
void Engine::RestoreClock(const Clock& clock) {
  assert(!inFrame_);
  time_ = clock.time;
  unscaledTime_ = clock.unscaledTime;
  physicsAccumulator_ = clock.physicsAccumulator;
  frameCount_ = clock.frameCount;
  timeScale_ = clock.timeScale < 0 ? 0 : clock.timeScale;
  routines_.SetClock(time_, frameCount_);
}

void Engine::RunStarts() {
  // Index loop: components enabled by a start callback start in this same step.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    // Entries are nulled rather than erased, both here and by DetachComponent, so the indices of
    // the others hold.
    if (!c) continue;
    if (!c->live_ || !c->enabled_ || c->destroyed_) {
      continue;  // re-queued when it is enabled again
    }
    // The entry and the flags are settled before the callback runs. With started_ already set, a
    // component that disables and enables itself inside Start is not queued a second time.
    startQueue_[i] = nullptr;
    c->startQueued_ = false;
    c->started_ = true;
    c->RefreshRun();
    c->Start();
  }
  // The ones that could not start (inactive or disabled) leave the queue: enabling them
  // again queues them anew.
  for (Component* c : startQueue_)
    if (c) c->startQueued_ = false;
  startQueue_.clear();
}

template <CallbackList List>
void Engine::RunList() {
  // The walk goes by index because a callback may attach components and make the list grow.
  // Nothing may compact the list during it; destroyed components leave holes that ProcessDestroys
  // closes later.
  auto& list = lists_[static_cast<int>(List)];
  const std::size_t n = list.size();  // components added meanwhile wait for their start
  // The components a few places ahead (their first line, then the rest of them), their
  // objects' transforms, which most callbacks read, and what they named as their next frame's
  // far read (HintNextFrame), are fetched early: a scene of thousands of creatures is spread
  // over far more memory than the caches hold, and a creature's fields over several lines.
  // (Components live until the end of the frame; a hint is never read through.)
  constexpr std::size_t kComponentAhead = 8, kObjectAhead = 4, kLine = 64;
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kComponentAhead < n)
      if (const Component* ahead = list[i + kComponentAhead]) Prefetch(ahead);
    if (i + kObjectAhead < n)
      if (const Component* ahead = list[i + kObjectAhead]) {
        const char* lines = reinterpret_cast<const char*>(ahead);
        // The first line was requested four places earlier, so this begins at the second: a
        // component of 200 bytes gets its lines at 64, 128 and 192 fetched.
        for (std::size_t at = kLine; at < ahead->class_->size; at += kLine) Prefetch(lines + at);
        Prefetch(&ahead->object_->transform_);
        if (ahead->frameHint_) Prefetch(ahead->frameHint_);  // a stale one does no harm
      }
    Component* c = list[i];
    // run_ is read just before the call, so a component whose object was deactivated by an earlier
    // callback of this pass is skipped.
    if (c && c->run_) {
      if constexpr (List == CallbackList::Update) c->Update();
      else if constexpr (List == CallbackList::FixedUpdate) c->FixedUpdate();
      else if constexpr (List == CallbackList::LateUpdate) c->LateUpdate();
      else c->OnGUI();
    }
  }
}

}  // namespace rt
