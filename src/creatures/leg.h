// The leg every walking creature uses (measure the distance to the target before the step,
// turn towards its horizontal direction, step forward), the chains of legs of the flee and
// the charges, and terrain snapping.
#pragma once
#include <span>
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

namespace creatures {

// Clips that several creatures play by these names.
inline const rt::ClipName kRunClip{"run"};
inline const rt::ClipName kSwingClip{"swing"};
inline const rt::ClipName kBiteClip{"bite"};

// When a leg moves: while the distance is above the threshold (every creature), or while it
// is at least the threshold (the lion's charge).
enum class LegMove { AboveThreshold, AtLeastThreshold };

// One frame of a leg of `body` towards `target` with `clip` at `speed`:
// 1. measures the straight-line distance from the body to the target;
// 2. if it moves (see LegMove), plays `clip` on `clips`, turns towards the target's
//    horizontal direction by spherical interpolation with rotationSpeed × frame time, and
//    steps forward by speed × frame time along the turned forward direction.
// Returns the distance measured in step 1, which the caller compares for its arrival.
float Leg(rt::Transform& body, const rt::Vector3& target, float speed, float rotationSpeed, rt::ClipPlayer* clips,
          const rt::ClipName& clip, float threshold = 3.0f, LegMove move = LegMove::AboveThreshold);

// Whether a leg has arrived, by the rule it moves by: with it, every distance either steps
// or arrives. A leg that moves while above `threshold` arrives at the threshold or
// closer (a creature left exactly at the threshold by its steps would otherwise stand there
// for good, walking in place); the lion's charge, moving at the threshold too, arrives only
// below it.
inline bool Arrived(float distance, float threshold, LegMove move = LegMove::AboveThreshold) {
  return move == LegMove::AboveThreshold ? distance <= threshold : distance < threshold;
}

// How the legs of a chain run: the body, its moving clip and speeds, and when a leg moves
// (and so, through Arrived, when it arrives).
struct ChainRun {
  rt::Transform& body;
  float speed;
  float rotationSpeed;
  rt::ClipPlayer* clips;
  const rt::ClipName& clip;
  float threshold = 3.0f;
  LegMove move = LegMove::AboveThreshold;
};

// What a chain does on arriving at its last point: hands over to what follows (`step` :=
// the number of points + 1), or stays there (`step` keeps the last leg's number, so every
// later frame measures that leg and arrives again).
enum class ChainEnd { HandOver, Stay };

// One frame of a chain of legs to `points` in turn: leg k (from 1) runs while `step` holds k
// exactly. The legs are tested in order, so a point already within reach hands over to the
// next in the same frame; arriving at leg k sets `step` to k + 1, except at the last point
// of a chain that stays there. `distance` keeps the last measured leg's distance. Returns
// whether the last leg arrived in this frame.
bool LegChain(const ChainRun& run, std::span<rt::Transform* const> points, float& step, float& distance, ChainEnd end);

// The stags' flee: a chain of legs with "run" (`runClip`) at `runSpeed` by `runpoints`,
// `runnumber` 1 to 3, staying at the last point and replaying `standClip` there.
void FleeLegs(rt::Transform& body, rt::Transform* const (&runpoints)[3], float runSpeed, float rotationSpeed,
              rt::ClipPlayer* clips, float& distance, float& runnumber, const rt::ClipName& runClip = kRunClip,
              const rt::ClipName& standClip = kSwingClip);

// Sets the body's height to the active terrain's sampled height at its position plus
// `offset`; x and z stay. Without an active terrain the body stays where it is. `ground` is
// the creature's own memory of the cell it stands over (see rt::TerrainCell).
void SnapToTerrain(rt::Transform& body, rt::TerrainCell& ground, float offset = 0);

}  // namespace creatures
