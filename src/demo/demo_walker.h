// The start-up demo's creature: walks a loop of waypoints, pausing at each, and says so in the log.
#pragma once
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class DemoWalker : public rt::Behaviour {
 public:
  float speed = 3;
  float pause = 1;
  std::vector<rt::Transform*> waypoints;
  rt::Text* label = nullptr;  // shows the arrivals so far

  // Arrivals of every walker since the process started.
  static int totalArrivals;

  void Start() override;
  void Update() override;
  int arrivals() const { return arrivals_; }
  // The pause button: stops or resumes the walk.
  void TogglePause();

  static void Reflect(rt::ClassBuilder<DemoWalker>& c);

 private:
  rt::Routine Rest();
  int next_ = 0;
  int arrivals_ = 0;
  bool resting_ = false;
  bool paused_ = false;
};
