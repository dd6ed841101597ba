// The timing wheel of routine waits.
#include "platform/core/detail/wait_wheel.h"

#include <algorithm>

namespace rt {
namespace {
bool LaterEnd(const PendingWait& a, const PendingWait& b) { return a.until > b.until; }
}  // namespace

WaitWheel::WaitWheel() : buckets_(kBuckets) {}

void WaitWheel::Place(const PendingWait& w) {
  const std::int64_t slice = std::max(SliceOf(w.until), cursor_);
  if (slice < cursor_ + kBuckets) {
    BucketOf(slice).Add(w);
  } else {
    overflow_.push_back(w);
    std::push_heap(overflow_.begin(), overflow_.end(), LaterEnd);
  }
}

void WaitWheel::CollectDue(double clock, std::vector<PendingWait>& due) {
  const std::int64_t last = std::max(SliceOf(clock), cursor_);
  if (size_ == 0) {
    cursor_ = last;
    return;
  }
  const std::size_t before = due.size();
  // Slices wholly before the clock's slice are over: every wait in them is due. At most one
  // turn of the ring, however far the clock has jumped.
  const std::int64_t end = std::min(last, cursor_ + kBuckets);
  for (std::int64_t s = cursor_; s < end; ++s) {
    Bucket& b = BucketOf(s);
    due.insert(due.end(), b.begin(), b.end());
    b.Clear();
  }
  cursor_ = last;
  // Waits from the overflow that the ring now reaches.
  while (!overflow_.empty() && SliceOf(overflow_.front().until) < cursor_ + kBuckets) {
    std::pop_heap(overflow_.begin(), overflow_.end(), LaterEnd);
    BucketOf(std::max(SliceOf(overflow_.back().until), cursor_)).Add(overflow_.back());
    overflow_.pop_back();
  }
  // The clock's own slice: some of its waits end later in the slice.
  Bucket& b = BucketOf(cursor_);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i].until <= clock) due.push_back(b[i]);
    else b[kept++] = b[i];
  }
  b.Keep(kept);
  size_ -= due.size() - before;
}

}  // namespace rt
