// The tagged targets that the running rabbits and the wandering bears tour: "target1" to
// "target3", three picks drawn at creation, and the hop from one target to the next.
#pragma once
#include <string>

#include "platform/core/runtime.h"

namespace creatures {

// The tag of target `pick`: "target" followed by the pick in decimal ("target2").
std::string TargetTag(int pick);

// Three independent picks from 1 to 3 (repeats allowed), drawn in the order way1, way2, way3.
void DrawTour(int& way1, int& way2, int& way3);

// Aims at the object tagged TargetTag(pick): `current` := it, `targetPosition` := its position.
// Without such an object both stay as they are and a warning names the missing tag.
void Retarget(int pick, rt::Object*& current, rt::Vector3& targetPosition);

// One frame of the tour of `self` (the controller's own transform), after its clip:
// 1. three hop tests in order, each on the target as it stands then: when `self` is on
//    `targetPosition` (squared distance below 1e-10), `path` 0 -> 1 aims at way1,
//    1 -> 2 at way2, 2 -> 0 at way3 (so a next target on the same spot is passed at once);
// 2. `targetPosition`'s height := `self`'s height;
// 3. `self` looks at `targetPosition` and moves straight to it by at most speed × frame
//    time, landing on it when closer.
void TourStep(rt::Transform& self, int& path, int way1, int way2, int way3, rt::Object*& current,
              rt::Vector3& targetPosition, float speed);

}  // namespace creatures
