// The start-up demo's creature.
#include "demo/demo_walker.h"

#include <climits>
#include <string>

// Each frame steps the object towards the current waypoint and, on arrival, counts it, picks the
// next one and starts a timed routine that holds the walk. Two separate flags stop movement, so
// toggling the pause during a rest does not cut the rest short.
int DemoWalker::totalArrivals = 0;
DINO_STATIC_IN(DemoWalker, totalArrivals, 0, INT_MAX)

void DemoWalker::Reflect(rt::ClassBuilder<DemoWalker>& c) {
  c.Field("speed", &DemoWalker::speed, rt::ranges::kSpeed);
  c.Field("pause", &DemoWalker::pause, rt::ranges::kSeconds);
  c.Required("waypoints", &DemoWalker::waypoints);
  c.Field("label", &DemoWalker::label);
  c.State("next", &DemoWalker::next_);
  c.State("arrivals", &DemoWalker::arrivals_);
  c.State("resting", &DemoWalker::resting_);
  c.State("paused", &DemoWalker::paused_);
  c.Handler("TogglePause", &DemoWalker::TogglePause);
}
DINO_COMPONENT(DemoWalker)

void DemoWalker::Start() { rt::Log::Info(gameObject().name() + " sets off"); }

void DemoWalker::Update() {
  // The empty test must come before the indexing. A null waypoint is not skipped: the walk stays
  // put while that entry is null.
  if (paused_ || resting_ || waypoints.empty() || !waypoints[next_]) return;
  rt::Vector3 target = waypoints[next_]->position();
  rt::Vector3 here = transform().position();
  if (rt::Vector3::Distance(here, target) < 0.5f) {
    ++arrivals_;
    ++totalArrivals;
    if (label) label->text = std::to_string(arrivals_);
    rt::Log::Info(gameObject().name() + " reached " + waypoints[next_]->gameObject().name());
    // Wraps to the first waypoint: with three, index 2 gives (2 + 1) % 3 = 0.
    next_ = (next_ + 1) % static_cast<int>(waypoints.size());
    StartRoutine(Rest());
    return;
  }
  transform().LookAt(target);
  // Scaled by frame time: speed 3 over a 0.02 s frame allows a step of 0.06.
  transform().SetPosition(rt::Vector3::MoveTowards(here, target, speed * rt::Time::deltaTime()));
}

rt::Routine DemoWalker::Rest() {
  resting_ = true;
  co_await rt::WaitForSeconds(pause);
  resting_ = false;
}

void DemoWalker::TogglePause() {
  paused_ = !paused_;
  rt::Log::Info(paused_ ? "walk paused" : "walk resumed");
}
