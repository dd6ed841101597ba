// The routine scheduler: starts, stops, resumes and frees timed routines.
#include "platform/core/detail/scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/prefetch.h"

namespace rt {

RoutineRef Scheduler::Start(std::uint32_t& owner, Routine::Handle h) {
  if (owner == 0) {
    if (!freeOwners_.empty()) {
      owner = freeOwners_.back();
      freeOwners_.pop_back();
    } else {
      owner = static_cast<std::uint32_t>(owners_.size());
      owners_.emplace_back();
    }
  }
  std::uint32_t slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    if (!freeSlots_.empty()) PrefetchForWrite(&routines_[freeSlots_.back()]);  // the next start's
  } else {
    slot = static_cast<std::uint32_t>(routines_.size());
    routines_.emplace_back();
  }
  const RoutineRef ref{nextSeq_++, slot};
  routines_[slot] = {h, ref.seq, owner};
  h.promise().slot = slot;
  ++owners_[owner].live;
  ++liveRoutines_;
  Resume(h);
  return ref;
}

void Scheduler::ReleaseOwner(std::uint32_t& owner) {
  if (owner == 0) return;
  Stop(owner);
  // Its stopped routines still name the entry until they are freed: they started before the
  // entry's stop, and every routine of the next component to take it starts after.
  freeOwners_.push_back(owner);
  owner = 0;
}

void Scheduler::FreeFrames() {
  for (RoutineEntry& e : routines_)
    if (e.handle) {
      e.handle.destroy();
      e.handle = {};
    }
}

void Scheduler::Resume(Routine::Handle h) {
  auto& p = h.promise();
  p.wait = RoutinePromise::Wait::None;
  p.running = true;
  h.resume();
  p.running = false;
  if (h.done() || Stopped(routines_[p.slot])) Finish(h);
}

Scheduler::RoutineEntry* Scheduler::Find(RoutineRef ref) {
  if (ref.seq == 0 || ref.slot >= routines_.size()) return nullptr;
  RoutineEntry& e = routines_[ref.slot];
  return e.seq == ref.seq ? &e : nullptr;
}

const Scheduler::RoutineEntry* Scheduler::Find(RoutineRef ref) const { return const_cast<Scheduler*>(this)->Find(ref); }

void Scheduler::Finish(Routine::Handle h) {
  auto& p = h.promise();
  const std::uint32_t slot = p.slot;
  RoutineEntry& entry = routines_[slot];
  const bool stopped = Stopped(entry);
  const bool normalEnd = h.done() && !p.failed && !stopped;
  if (!stopped) {  // a stopped one was counted off when it was stopped
    --owners_[entry.owner].live;
    --liveRoutines_;
  }
  std::vector<RoutineRef> waiters;
  if (p.awaited) {
    if (auto it = waiters_.find(slot); it != waiters_.end()) {
      waiters = std::move(it->second);
      waiters_.erase(it);
    }
  }
  entry = {};
  freeSlots_.push_back(slot);
  h.destroy();
  for (RoutineRef w : waiters) {
    RoutineEntry* e = Find(w);
    if (!e) continue;
    auto& wp = e->handle.promise();
    if (wp.running || wp.wait != RoutinePromise::Wait::Routine) continue;
    if (Stopped(*e)) {
      Finish(e->handle);  // a stopped waiter is freed with what it waited for
    } else if (normalEnd) {
      Resume(e->handle);
    } else {
      // A stopped routine releases its waiters at the next routine step.
      wp.wait = RoutinePromise::Wait::Frames;
      QueueFrameWait(e->handle, frame_);
    }
  }
}

void Scheduler::Stop(std::uint32_t owner) {
  if (owner == 0) return;
  RoutineOwner& o = owners_[owner];
  if (o.live == 0) return;
  o.stoppedBefore = nextSeq_;
  liveRoutines_ -= o.live;
  o.live = 0;
  // A stopped routine that waits on the clock or for a frame is freed when the routine step
  // comes to its wait, and a running one when it next suspends. Those that others await, or
  // that await another, are freed now: their waiters go on at the next routine step, as
  // when a routine ends, and nothing else would reach them.
  if (waiters_.empty()) return;
  std::vector<RoutineRef> now;
  for (const auto& [slot, waiters] : waiters_) {
    const RoutineEntry& awaited = routines_[slot];
    if (awaited.owner == owner) now.push_back({awaited.seq, slot});
    for (RoutineRef w : waiters)
      if (const RoutineEntry* e = Find(w); e && e->owner == owner) now.push_back(w);
  }
  for (RoutineRef r : now) {
    RoutineEntry* e = Find(r);  // one freed before may have freed this one
    if (e && Stopped(*e) && !e->handle.promise().running) Finish(e->handle);
  }
}

void Scheduler::AwaitRoutine(Routine::Handle waiter, RoutineRef awaited) {
  auto& wp = waiter.promise();
  wp.wait = RoutinePromise::Wait::Routine;
  if (RoutineEntry* e = Find(awaited); e && !Stopped(*e)) {
    e->handle.promise().awaited = true;
    waiters_[awaited.slot].push_back({routines_[wp.slot].seq, wp.slot});
  }
}

bool Scheduler::Running(RoutineRef ref) const {
  const RoutineEntry* e = Find(ref);
  return e && !Stopped(*e) && !e->handle.promise().failed;
}

void Scheduler::RunDue() {
  // Collect what is due: timed waits whose end has passed (from the wheel's reached slices) and
  // frame waits whose frame has come. Waits begun during this step are for later frames.
  std::vector<PendingWait>& due = dueScratch_;
  due.clear();
  timedWaits_.CollectDue(time_ + kClockSlack, due);
  if (!frameWaits_.empty()) {
    std::swap(frameWaits_, frameScratch_);
    frameWaits_.clear();
    for (const FrameWait& w : frameScratch_) {
      if (w.frame <= frame_) due.push_back(w.wait);
      else frameWaits_.push_back(w);
    }
  }
  // In the order the routines were started.
  auto byStart = [](const PendingWait& a, const PendingWait& b) { return a.seq < b.seq; };
  if (!std::is_sorted(due.begin(), due.end(), byStart)) std::sort(due.begin(), due.end(), byStart);
  // Each resume reads the routine's table entry and its frame: both are fetched a few
  // routines ahead (the frame straight from the wait, before the entry says it is still
  // live), so that a herd's thousands of due routines do not wait on memory in turn.
  constexpr std::size_t kAhead = 12;
  const std::size_t n = due.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) {
      const PendingWait& ahead = due[i + kAhead];
      Prefetch(&routines_[ahead.slot]);
      Prefetch(ahead.routine.address());  // a stale one does no harm
    }
    const PendingWait& w = due[i];
    const RoutineEntry& e = routines_[w.slot];  // the table never shrinks
    if (e.seq != w.seq) continue;               // it ended meanwhile
    const Routine::Handle h = e.handle;
    if (Stopped(e)) Finish(h);  // stopped while it waited: freed now
    else if (!h.promise().running) Resume(h);
  }
}

}  // namespace rt
