// An hour of play in accelerated time for the ad networks' offline checks: frames a tenth of a
// second long, the requests a network receives watched frame by frame, and the wait for the ads
// to come back once it is online again.
#pragma once
#include <algorithm>
#include <functional>

#include "platform/core/engine.h"

namespace offlinehour {

inline constexpr float kFrame = 0.1f;
inline constexpr int kFramesInAnHour = 36000;

struct Hour {
  double seconds = 0;    // unscaled time that passed: the game kept running frames
  int mostInAFrame = 0;  // the most requests made in one frame (a busy loop asks every frame or more)
};

// Runs an hour of frames; `requests` gives the network's running total of requests.
inline Hour RunAnHour(rt::Engine& engine, const std::function<int()>& requests) {
  Hour h;
  const double start = engine.unscaledTime();
  int before = requests();
  for (int frame = 0; frame < kFramesInAnHour; ++frame) {
    engine.Frame(kFrame);
    const int after = requests();
    h.mostInAFrame = std::max(h.mostInAFrame, after - before);
    before = after;
  }
  h.seconds = engine.unscaledTime() - start;
  return h;
}

// Runs frames until `back` holds or `limit` seconds have passed; gives the seconds it waited.
inline double WaitUntil(rt::Engine& engine, const std::function<bool()>& back, double limit) {
  double waited = 0;
  while (!back() && waited < limit) {
    engine.Frame(kFrame);
    waited += kFrame;
  }
  return waited;
}

}  // namespace offlinehour
