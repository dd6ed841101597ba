// The tagged targets toured by the running rabbits and the wandering bears.
#include "creatures/tag_targets.h"

#include <algorithm>
#include <vector>

namespace creatures {

std::string TargetTag(int pick) { return "target" + std::to_string(pick); }

void DrawTour(int& way1, int& way2, int& way3) {
  way1 = rt::Random::Range(1, 4);
  way2 = rt::Random::Range(1, 4);
  way3 = rt::Random::Range(1, 4);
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
bool On(const rt::Transform& self, rt::Vector3 target) { return (self.position() - target).sqrMagnitude() < 1e-10f; }
}  // namespace

void TourStep(rt::Transform& self, int& path, int way1, int way2, int way3, rt::Object*& current,
              rt::Vector3& targetPosition, float speed) {
  if (On(self, targetPosition) && path == 0) {
    path = 1;
    Retarget(way1, current, targetPosition);
  }
  if (On(self, targetPosition) && path == 1) {
    path = 2;
    Retarget(way2, current, targetPosition);
  }
  if (On(self, targetPosition) && path == 2) {
    path = 0;
    Retarget(way3, current, targetPosition);
  }
  rt::Vector3 here = self.position();
  targetPosition.y = here.y;
  self.LookAt(targetPosition);
  self.SetPosition(rt::Vector3::MoveTowards(here, targetPosition, speed * rt::Time::deltaTime()));
}

}  // namespace creatures
