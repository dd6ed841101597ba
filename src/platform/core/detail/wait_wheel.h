// The timed waits of routines, kept in a timing wheel: a ring of buckets, each holding the
// waits that end within one slice of the game clock. Queuing a wait is an append to its
// bucket and collecting what is due reads only the buckets the clock has reached, so the cost
// per wait stays the same however many routines wait (a creature herd keeps hundreds of
// thousands pending). Waits that end beyond the ring's reach sit in a small ordered overflow
// until the clock comes near them.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/prefetch.h"
#include "platform/core/routine.h"

namespace rt {

// A routine's wait as the scheduler queues it. A routine waits for one thing at a time, so
// the entry is stale only once the routine has ended (its table slot no longer holds `seq`).
struct PendingWait {
  double until;             // timed waits: the scaled clock at which the wait is over
  Routine::Handle routine;  // fetched ahead while the table entry is checked; never read first
  std::uint64_t seq;        // the routine's start number: start order, and its identity
  std::uint32_t slot;       // its place in the engine's table
};

class WaitWheel {
 public:
  static constexpr int kSlicesPerSecond = 128;  // a power of two: slice numbers are exact
  static constexpr int kBuckets = 1024;         // 8 s of game clock within the ring

  WaitWheel();

  void Push(const PendingWait& w) {
    // A wait whose end has already passed goes to the current slice.
    const std::int64_t slice = SliceOf(w.until);
    if (slice >= cursor_ && slice < cursor_ + kBuckets) BucketOf(slice).Add(w);
    else Place(w);
    ++size_;
  }
  // Moves to `due` every wait that is over by `clock` (its end at or before it); the rest stay
  // queued. `due` comes out in no particular order.
  void CollectDue(double clock, std::vector<PendingWait>& due);
  std::size_t size() const { return size_; }

 private:
  static std::int64_t SliceOf(double until) {
    // Held to ±2^62 slices (36 million years), so that no clock (a recording's 1e300, not a
    // number) overflows the conversion, nor the ring's end after it.
    constexpr double kFar = 4611686018427387904.0;
    const double s = until * kSlicesPerSecond;
    if (s != s || s >= kFar) return std::int64_t{1} << 62;  // not a number: never over
    if (s <= -kFar) return -(std::int64_t{1} << 62);
    const auto t = static_cast<std::int64_t>(s);
    return t - (s < static_cast<double>(t) ? 1 : 0);  // the floor, below 0 too
  }
  // A bucket: waits in the order they were queued. Appending is inline (a routine's start
  // queues one), growing is not; memory is kept when the bucket is emptied.
  class Bucket {
   public:
    void Add(const PendingWait& w) {
      if (size_ == waits_.size()) [[unlikely]]
        Grow();
      waits_[size_++] = w;
      // A bucket fills in order, on memory last used a turn of the ring ago: fetch the line
      // that the waits after the next few will be written to.
      if (size_ + 4 < waits_.size()) PrefetchForWrite(&waits_[size_ + 4]);
    }
    const PendingWait* begin() const { return waits_.data(); }
    const PendingWait* end() const { return waits_.data() + size_; }
    PendingWait& operator[](std::size_t i) { return waits_[i]; }
    std::size_t size() const { return size_; }
    void Keep(std::size_t n) { size_ = n; }  // the first n stay
    void Clear() { size_ = 0; }

   private:
    void Grow() { waits_.resize(waits_.empty() ? 16 : 2 * waits_.size()); }
    std::vector<PendingWait> waits_;
    std::size_t size_ = 0;
  };
  Bucket& BucketOf(std::int64_t slice) { return buckets_[slice & (kBuckets - 1)]; }
  void Place(const PendingWait& w);  // any wait: one already over, or beyond the ring

  std::vector<Bucket> buckets_;
  std::int64_t cursor_ = 0;            // the earliest slice that may hold waits; the ring covers kBuckets from it
  std::vector<PendingWait> overflow_;  // a min-heap on `until`: waits beyond the ring
  std::size_t size_ = 0;
};

}  // namespace rt
