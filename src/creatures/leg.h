// The leg every walking creature uses, and terrain snapping: measure the distance to the
// target before the step, turn towards its horizontal direction, step forward.
#pragma once
#include <string>

#include "platform/anim/clip_player.h"
#include "platform/core/runtime.h"
#include "platform/terrain/terrain.h"

namespace creatures {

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

// Whether a leg that moves while above `threshold` has arrived: at the threshold or closer,
// so that every distance either steps or arrives. (A creature left exactly at the threshold
// by its steps would otherwise stand there for good, walking in place.)
inline bool Arrived(float distance, float threshold) { return distance <= threshold; }

// Clips that several creatures play by these names.
inline const rt::ClipName kRunClip{"run"};
inline const rt::ClipName kSwingClip{"swing"};
inline const rt::ClipName kBiteClip{"bite"};

// Sets the body's height to the active terrain's sampled height at its position plus
// `offset`; x and z stay. Without an active terrain the body stays where it is. `ground` is
// the creature's own memory of the cell it stands over (see rt::TerrainCell).
void SnapToTerrain(rt::Transform& body, rt::TerrainCell& ground, float offset = 0);

}  // namespace creatures
