// The leg every walking creature uses, the chains of legs, and terrain snapping.
#include "creatures/leg.h"

#include "platform/terrain/terrain.h"

namespace creatures {

namespace {
// The leg's turn: towards the horizontal direction of `target` by the blend factor
// rotationSpeed × frame time (a target straight above or below leaves the rotation alone).
// Inline in the leg, it returns the body's rotation after the turn as the transform now holds
// it, read back from the transform just written: a body with a parent keeps its rotation
// local, and the world rotation composed from it again can differ from the blend in its last
// bits, so the step goes along the rotation the creature shows.
[[gnu::always_inline]] inline rt::Quaternion Turn(rt::Transform& body, const rt::Vector3& target, float rotationSpeed) {
  const rt::Quaternion now = body.rotation();
  rt::Vector3 dir = target - body.position();
  dir.y = 0;
  if (dir.sqrMagnitude() < 1e-12f) return now;
  const rt::Quaternion look = rt::Quaternion::LookRotation(dir, rt::Vector3::up());
  body.SetRotation(rt::Quaternion::Slerp(now, look, rotationSpeed * rt::Time::deltaTime()));
  return body.rotation();
}
}  // namespace

float Leg(rt::Transform& body, const rt::Vector3& target, float speed, float rotationSpeed, rt::ClipPlayer* clips,
          const rt::ClipName& clip, float threshold, LegMove move) {
  float distance = rt::Vector3::Distance(body.position(), target);
  bool moves = move == LegMove::AboveThreshold ? distance > threshold : distance >= threshold;
  if (moves) {
    if (clips) clips->Play(clip);
    const rt::Quaternion turned = Turn(body, target, rotationSpeed);
    body.SetPosition(body.position() + turned.ForwardAxis() * (speed * rt::Time::deltaTime()));
  }
  return distance;
}

bool LegChain(const ChainRun& run, std::span<rt::Transform* const> points, float& step, float& distance, ChainEnd end) {
  const int count = static_cast<int>(points.size());
  bool arrivedAtLast = false;
  for (int leg = 1; leg <= count; ++leg) {
    if (step != static_cast<float>(leg)) continue;
    distance = Leg(run.body, points[leg - 1]->position(), run.speed, run.rotationSpeed, run.clips, run.clip,
                   run.threshold, run.move);
    if (!Arrived(distance, run.threshold, run.move)) continue;
    if (leg == count) arrivedAtLast = true;
    if (leg < count || end == ChainEnd::HandOver) step = static_cast<float>(leg + 1);
  }
  return arrivedAtLast;
}

void FleeLegs(rt::Transform& body, rt::Transform* const (&runpoints)[3], float runSpeed, float rotationSpeed,
              rt::ClipPlayer* clips, float& distance, float& runnumber, const rt::ClipName& runClip,
              const rt::ClipName& standClip) {
  const ChainRun run{body, runSpeed, rotationSpeed, clips, runClip};
  if (LegChain(run, runpoints, runnumber, distance, ChainEnd::Stay) && clips) clips->Play(standClip);
}

void SnapToTerrain(rt::Transform& body, rt::TerrainCell& ground, float offset) {
  rt::Terrain* terrain = rt::Terrain::activeTerrain();
  if (!terrain) return;
  rt::Vector3 p = body.position();
  p.y = terrain->SampleHeight(p, ground) + offset;
  body.SetPosition(p);
}

}  // namespace creatures
