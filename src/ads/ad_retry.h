// The wait before a failed ad request of the mobile ad façade is asked again.
#pragma once
#include <algorithm>

// A failed request is asked again after a delay that starts at kFirstDelay and doubles at each
// further failure up to kMaxDelay, back to kFirstDelay after a success. Times are unscaled
// seconds, so a paused game still gets its ads back. With a cap of two minutes an hour offline
// costs about 37 requests of a kind; a one-minute cap came to 65, more than the 60 an hour the
// game allows itself.
struct AdRetry {
  static constexpr double kFirstDelay = 1.0;
  static constexpr double kMaxDelay = 120.0;
  static constexpr double kClockSlack = 1e-6;  // as the engine's clock comparisons

  double due = -1;  // when the pending retry is due, or negative when none is
  double delay = kFirstDelay;

  // A failure at `now`: the retry falls due after the current delay, and the next one waits twice as long.
  void Schedule(double now) {
    due = now + delay;
    delay = std::min(delay * 2, kMaxDelay);
  }
  void Succeeded() { delay = kFirstDelay; }
  void Cancel() { due = -1; }
  bool Pending() const { return due >= 0; }
  // True once the pending retry is due at `now`.
  bool Due(double now) const { return Pending() && now + kClockSlack >= due; }
};
