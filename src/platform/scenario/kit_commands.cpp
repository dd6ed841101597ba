// Scenario commands and expressions for the shooting kit: aiming the rig, the rifle's sway,
// and what the current rifle and its bullets are doing (docs/scenarios.md, "The shooting kit").
#include <memory>
#include <string>
#include <vector>

#include "platform/kit/fps_camera.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/kit/kit_service.h"
#include "platform/kit/rifle_profile.h"
#include "platform/physics/collider.h"
#include "platform/scenario/scenario.h"

namespace rt {
namespace {

using Args = std::vector<std::string>;

using script::Fail;
using script::NumberText;

// Scripts compare these results as text, so they have to read "true" and "false", not the 1 and 0
// that std::to_string would give.
std::string Bool(bool b) { return b ? "true" : "false"; }

// The one active component of a class in the loaded scenes: the rig has one of each.
template <class T>
T& TheOne(ScenarioContext& ctx, const char* cls) {
  // None and several are both errors: picking one of several would make a script's result depend
  // on the order of the search.
  std::vector<T*> all = ctx.engine().FindObjectsOfType<T>();
  if (all.empty()) Fail(std::string("no active ") + cls + " in the loaded scenes");
  if (all.size() > 1) Fail(std::string("more than one active ") + cls + " in the loaded scenes");
  return *all.front();
}

// Found afresh for each expression, so after a weapon change the next one reads the new rifle. A
// handler without a rifle is an error, not a zero count.
Gun& CurrentGun(ScenarioContext& ctx) {
  GunHanddle& h = TheOne<GunHanddle>(ctx, "GunHanddle");
  if (!h.CurrentGun) Fail("the rifle handler on " + h.gameObject().path() + " has no current rifle");
  return *h.CurrentGun;
}

// Runs during static initialization and puts the kit's names in the tables that the runner
// searches.
const bool registered = [] {
  RegisterScenarioCommand("aim", [](ScenarioContext& ctx, const Args& a) {
    if (a.size() != 1) Fail("usage: aim PATH");
    Object* target = ctx.Resolve(a[0]);
    auto* col = target->GetComponent<Collider>();
    if (!col) Fail("no collider on " + target->path() + " to aim at");
    // The shape's centre is in the object's own space and must be transformed before LookAt. With
    // centre (0, 1, 0) on an unturned, unscaled object at (5, 0, 3), the aim goes to (5, 1, 3),
    // not to the object's pivot.
    TheOne<FPSController>(ctx, "FPSController").LookAt(target->transform().TransformPoint(col->Shape().center));
  });
  // Takes the point as LookAt expects it, with no object and no transform involved.
  RegisterScenarioCommand("aim-point", [](ScenarioContext& ctx, const Args& a) {
    if (a.size() != 3) Fail("usage: aim-point X Y Z");
    Vector3 p{script::Float(a[0], "aim-point"), script::Float(a[1], "aim-point"), script::Float(a[2], "aim-point")};
    TheOne<FPSController>(ctx, "FPSController").LookAt(p);
  });
  // The flag is a static member of the class, so it needs no context or current rifle and applies
  // to every Gun at once.
  RegisterScenarioCommand("sway", [](ScenarioContext&, const Args& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) Fail("usage: sway on|off");
    Gun::ViewSway = a[0] == "on";
  });

  RegisterScenarioExpression("ammo", 0,
                             [](ScenarioContext& ctx, const Args&) { return std::to_string(CurrentGun(ctx).AmmoIn); });
  RegisterScenarioExpression("zooming", 0,
                             [](ScenarioContext& ctx, const Args&) { return Bool(CurrentGun(ctx).Zooming); });
  RegisterScenarioExpression("reloading", 0,
                             [](ScenarioContext& ctx, const Args&) { return Bool(CurrentGun(ctx).Reloading); });
  RegisterScenarioExpression("rifle", 0,
                             [](ScenarioContext& ctx, const Args&) { return CurrentGun(ctx).gameObject().path(); });
  RegisterScenarioExpression(
      "shots-fired", 0, [](ScenarioContext& ctx, const Args&) { return std::to_string(CurrentGun(ctx).ShotsFired); });
  // The count comes from the kit service, so this works even when there is no current rifle.
  RegisterScenarioExpression("bullets", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(KitService::Of(ctx.engine()).bulletCount());
  });
  RegisterScenarioExpression("fov", 0, [](ScenarioContext& ctx, const Args&) {
    return NumberText(TheOne<FPSCamera>(ctx, "FPSCamera").FieldOfView);
  });
  // Yaw comes first, then pitch; a script must list its expected values in that order.
  RegisterScenarioExpression("view", 0, [](ScenarioContext& ctx, const Args&) {
    FPSController& m = TheOne<FPSController>(ctx, "FPSController");
    return NumberText(m.yaw) + " " + NumberText(m.pitch);
  });

  // A rifle profile a script supplies (asset-file rifle NAME PATH), from a file of profiles.
  RegisterScenarioAssetKind("rifle",
                            [](ScenarioContext& ctx, const std::string& name, const std::filesystem::path& file) {
                              // The whole file is loaded, but only the matching profile is moved
                              // out to the context. The others are freed with this vector.
                              std::vector<std::unique_ptr<RifleProfile>> rifles;
                              std::string error;
                              if (!LoadRifleProfilesFile(file.string(), rifles, &error))
                                Fail("asset-file rifle: " + error);
                              // The first profile with the name wins, and the return ends the
                              // search at once, so the moved-from pointer is not touched again.
                              for (auto& r : rifles)
                                if (r->name() == name) return ctx.AddAsset(std::move(r));
                              // Reached only when the file loaded but holds no profile of that
                              // name.
                              Fail("asset-file rifle: " + file.string() + " has no rifle " + name);
                            });
  return true;
}();

}  // namespace
}  // namespace rt
