// The tagged targets toured by the running rabbits and the wandering bears.
#include "creatures/tag_targets.h"

#include <algorithm>
#include <vector>

#include "hunt/rules/gui_controller.h"

namespace creatures {

// Moves a creature round three randomly picked tagged targets. StartTour must come first, since it
// draws the picks and aims at the first target; TourStep then runs once a frame, moving towards
// the target and calling Retarget on arrival. The tour's state lives in the caller's fields,
// reached through the references in Tour.
std::string TargetTag(int pick) { return "target" + std::to_string(pick); }

void StartTour(const Tour& tour, rt::ClipPlayer* clips, const std::string& clip) {
  tour.way1 = rt::Random::Range(1, 4);
  tour.way2 = rt::Random::Range(1, 4);
  tour.way3 = rt::Random::Range(1, 4);
  tour.path = 0;
  if (!GUI_Controller::gameover && clips) clips->CrossFade(clip, 0.1f);
  Retarget(tour.way3, tour.current, tour.targetPosition);
}

void Retarget(int pick, rt::Object*& current, rt::Vector3& targetPosition) {
  const std::string tag = TargetTag(pick);
  rt::Object* found = rt::FindWithTag(tag);
  if (!found) {
    // Once per tag: a creature sitting on its old target asks again every frame.
    static std::vector<std::string> warned;
    if (std::find(warned.begin(), warned.end(), tag) == warned.end()) {
      warned.push_back(tag);
      rt::Log::Warning("no object tagged \"" + tag + "\" to run to");
    }
    return;
  }
  current = found;
  targetPosition = found->transform().position();
}

namespace {
// The limit is squared, so it means a distance of 0.00001. MoveTowards lands exactly on a target
// within reach, which lets so tight a test succeed.
bool On(const rt::Transform& self, rt::Vector3 target) { return (self.position() - target).sqrMagnitude() < 1e-10f; }
}  // namespace

void TourStep(rt::Transform& self, const Tour& tour, rt::ClipPlayer* clips, const std::string& clip, float speed) {
  if (clips) clips->CrossFade(clip, 0.1f);
  rt::Vector3& target = tour.targetPosition;
  if (On(self, target) && tour.path == 0) {
    tour.path = 1;
    Retarget(tour.way1, tour.current, target);
  }
  // Sees path and target as the test above left them. If way1's tag finds nothing, target is
  // unchanged and path is 1, so the tour goes on to way2 in this same frame.
  if (On(self, target) && tour.path == 1) {
    tour.path = 2;
    Retarget(tour.way2, tour.current, target);
  }
  if (On(self, target) && tour.path == 2) {
    tour.path = 0;
    Retarget(tour.way3, tour.current, target);
  }
  rt::Vector3 here = self.position();
  // Writes through to the caller's targetPosition. Without it, a creature at height 2 with a
  // target at height 5 would tilt upwards and climb towards it.
  target.y = here.y;
  self.LookAt(target);
  self.SetPosition(rt::Vector3::MoveTowards(here, target, speed * rt::Time::deltaTime()));
}

}  // namespace creatures
