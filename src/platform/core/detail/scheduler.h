// The routine scheduler: the table of started routines, their owners, and their queued waits.
// The engine owns one and runs its routine step each frame (docs/runtime.md tells how it keeps
// a herd's hundreds of thousands of waits cheap).
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/detail/block_pool.h"
#include "platform/core/detail/routine_promise.h"
#include "platform/core/detail/wait_wheel.h"
#include "platform/core/routine.h"

namespace rt {

// Absorbs the rounding of a clock summed from frame times, so that 3.0 s at 60 frames per
// second is exactly 180 frames.
inline constexpr double kClockSlack = 1e-6;

class Scheduler {
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { FreeFrames(); }

  // The engine's clock, set as each frame begins: waits are measured against it.
  void SetClock(double time, std::uint64_t frame) {
    time_ = time;
    frame_ = frame;
  }

  // Starts `h` for a component whose owner entry is `owner` (0: it has none yet, and takes
  // one), running it at once up to its first wait.
  RoutineRef Start(std::uint32_t& owner, Routine::Handle h);
  // Stops every routine started for the owner entry (0: none).
  void Stop(std::uint32_t owner);
  // The owner is gone for good: its routines stop and its entry is free for another.
  void ReleaseOwner(std::uint32_t& owner);
  bool Running(RoutineRef ref) const;
  std::size_t liveCount() const { return liveRoutines_; }
  // Frees the frames of routines that are stopped but not yet reached by a routine step.
  void FreeFrames();

  // The routine step: resumes, in start order, every routine whose wait is over.
  void RunDue();

  // The awaiters' side. A routine's start queues its first wait: these two are inline.
  void AwaitSeconds(Routine::Handle waiter, float seconds) {
    auto& p = waiter.promise();
    p.wait = RoutinePromise::Wait::Seconds;
    const double until = time_ + static_cast<double>(seconds);
    // A wait that is over before it begins still lasts until the next frame.
    if (until <= time_ + kClockSlack) QueueFrameWait(waiter, frame_ + 1);
    else timedWaits_.Push({until, waiter, routines_[p.slot].seq, p.slot});
  }
  void AwaitFrame(Routine::Handle waiter) {
    waiter.promise().wait = RoutinePromise::Wait::Frames;
    QueueFrameWait(waiter, frame_ + 1);
  }
  void AwaitRoutine(Routine::Handle waiter, RoutineRef awaited);

 private:
  // A routine's place in the table: its frame, start number and owner (a free slot holds
  // none of them).
  struct RoutineEntry {
    Routine::Handle handle;
    std::uint64_t seq = 0;
    std::uint32_t owner = 0;  // its component's entry in owners_
  };
  // What the scheduler knows of a component's routines: stopping them is one write, so no
  // component keeps a list of its routines and no start or end touches one. A routine is
  // stopped when it started before its owner's last stop; its frame is freed when the
  // routine step next comes to it (see Stop).
  struct RoutineOwner {
    std::uint64_t stoppedBefore = 0;  // start number: the routines started before are stopped
    std::uint32_t live = 0;           // its routines that are not stopped or ended
  };
  struct FrameWait {
    std::uint64_t frame;  // first frame in which it may resume
    PendingWait wait;
  };

  void Resume(Routine::Handle h);
  void Finish(Routine::Handle h);
  RoutineEntry* Find(RoutineRef ref);
  const RoutineEntry* Find(RoutineRef ref) const;
  bool Stopped(const RoutineEntry& e) const { return e.seq < owners_[e.owner].stoppedBefore; }
  void QueueFrameWait(Routine::Handle h, std::uint64_t frame) {
    const std::uint32_t slot = h.promise().slot;
    frameWaits_.push_back({frame, {0, h, routines_[slot].seq, slot}});
  }

  double time_ = 0;
  std::uint64_t frame_ = 0;
  // Routines by slot, read at random (see TableAllocator); free slots are reused, newest first.
  std::vector<RoutineEntry, TableAllocator<RoutineEntry>> routines_;
  std::vector<std::uint32_t> freeSlots_;
  // Their owners by entry (entry 0 is no one's); the entries of destroyed components are reused.
  std::vector<RoutineOwner> owners_{1};
  std::vector<std::uint32_t> freeOwners_;
  // The routines that wait for a routine to end, by the awaited routine's slot (few ever do).
  std::unordered_map<std::uint32_t, std::vector<RoutineRef>> waiters_;
  // Timed waits ordered by their end, and frame waits: a frame looks only at what is due.
  WaitWheel timedWaits_;
  std::vector<FrameWait> frameWaits_;
  std::vector<FrameWait> frameScratch_;
  std::vector<PendingWait> dueScratch_;
  std::uint64_t nextSeq_ = 1;
  std::size_t liveRoutines_ = 0;
};

}  // namespace rt
