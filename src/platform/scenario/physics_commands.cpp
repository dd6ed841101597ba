// Scenario expressions for the physics world and the terrain: ground heights, what a shot
// strikes, and rigid-body velocities.
#include <string>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/scenario/scenario.h"
#include "platform/terrain/terrain.h"

namespace rt {
namespace {

using Args = std::vector<std::string>;

using script::Fail;
using script::NumberText;

// Reads a[at] to a[at + 2] without a size check. Evaluate passes exactly the registered number of
// arguments, so with 6 of them the starts 0 and 3 stay in range.
Vector3 Point(const Args& a, std::size_t at, const char* what) {
  return {script::Float(a[at], what), script::Float(a[at + 1], what), script::Float(a[at + 2], what)};
}

const bool kRegistered = [] {
  // The script gives only X and Z; the Y of the sampled point is always 0.
  RegisterScenarioExpression("terrain-height", 2, [](ScenarioContext&, const Args& a) {
    Terrain* t = Terrain::activeTerrain();
    if (!t) Fail("terrain-height: the loaded scene has no active terrain");
    return NumberText(
        t->SampleHeight({script::Float(a[0], "terrain-height X"), 0, script::Float(a[1], "terrain-height Z")}));
  });
  RegisterScenarioExpression("raycast-hit", 6, [](ScenarioContext& ctx, const Args& a) {
    Vector3 from = Point(a, 0, "raycast-hit"), to = Point(a, 3, "raycast-hit");
    auto hits = PhysicsWorld::Of(ctx.engine()).RaycastAll(from, to);
    // Reports the first entry of the list as RaycastAll orders it, or "none" when nothing is
    // struck.
    return hits.empty() ? std::string("none") : hits.front().object->path();
  });
  // Lists the hits in the order RaycastAll returns them.
  RegisterScenarioExpression("raycast-all", 6, [](ScenarioContext& ctx, const Args& a) {
    Vector3 from = Point(a, 0, "raycast-all"), to = Point(a, 3, "raycast-all");
    std::string out = "[";
    // A length above 1 means a path already follows the bracket, so a comma is due. Hits on A and
    // B/C give "[A, B/C]", and no hits give "[]".
    for (const RaycastHit& h : PhysicsWorld::Of(ctx.engine()).RaycastAll(from, to))
      out += (out.size() > 1 ? ", " : "") + h.object->path();
    return out + "]";
  });
  // A body at rest gives zeros, while an object without a Rigidbody is an error, so the two can't
  // be confused.
  RegisterScenarioExpression("velocity", 1, [](ScenarioContext& ctx, const Args& a) {
    Object* o = ctx.Resolve(a[0]);
    Rigidbody* rb = o->GetComponent<Rigidbody>();
    if (!rb) Fail("no Rigidbody on " + o->path());
    Vector3 v = rb->velocity();
    return NumberText(v.x) + " " + NumberText(v.y) + " " + NumberText(v.z);
  });
  return true;
}();

}  // namespace
}  // namespace rt
