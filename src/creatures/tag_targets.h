// The tagged targets that the running rabbits and the wandering bears tour: "target1" to
// "target3", three picks drawn at creation, and the hop from one target to the next.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"

namespace creatures {

// The tag of target `pick`: "target" followed by the pick in decimal ("target2").
std::string TargetTag(int pick);

// A touring controller's tour fields, by reference (each controller keeps its own, as
// declared): the three picks from 1 to 3, which pick comes next, and the target aimed at.
struct Tour {
  int& path;  // 0 while running to way3's target, 1 to way1's, 2 to way2's
  int& way1;
  int& way2;
  int& way3;             // also the first target
  rt::Object*& current;  // the target object (the controllers' `player`)
  rt::Vector3& targetPosition;
};

// The tour's start, at the controller's creation: three independent picks from 1 to 3
// (repeats allowed) drawn in the order way1, way2, way3; `path` 0; `clip` cross-faded on
// `clips` over 0.1 s unless the hunt stands (`GUI_Controller.gameover`); then aimed at way3.
void StartTour(const Tour& tour, rt::ClipPlayer* clips, const std::string& clip);

// Aims at the object tagged TargetTag(pick): `current` := it, `targetPosition` := its position.
// Without such an object both stay as they are and a warning names the missing tag.
void Retarget(int pick, rt::Object*& current, rt::Vector3& targetPosition);

// One frame of the tour of `self` (the controller's own transform):
// 1. `clip` cross-faded on `clips` over 0.1 s;
// 2. three hop tests in order, each on the target as it stands then: when `self` is on
//    `targetPosition` (squared distance below 1e-10), `path` 0 -> 1 aims at way1,
//    1 -> 2 at way2, 2 -> 0 at way3 (so a next target on the same spot is passed at once);
// 3. `targetPosition`'s height := `self`'s height;
// 4. `self` looks at `targetPosition` and moves straight to it by at most speed × frame
//    time, landing on it when closer.
void TourStep(rt::Transform& self, const Tour& tour, rt::ClipPlayer* clips, const std::string& clip, float speed);

}  // namespace creatures
