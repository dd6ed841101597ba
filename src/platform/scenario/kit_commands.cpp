// Scenario commands and expressions for the shooting kit: aiming the rig, the rifle's sway,
// and what the current rifle and its bullets are doing (docs/scenarios.md, "The shooting kit").
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/kit/bullet.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/physics/collider.h"
#include "platform/scenario/scenario.h"

namespace rt {
namespace {

using Args = std::vector<std::string>;

[[noreturn]] void Fail(const std::string& why) { throw ScenarioError(why); }

float ParseFloat(const std::string& s, const char* what) {
  float v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || !std::isfinite(v))
    Fail(std::string(what) + ": not a number: \"" + s + "\"");
  return v;
}

std::string Num(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Bool(bool b) { return b ? "true" : "false"; }

// The one active component of a class in the loaded scenes: the rig has one of each.
template <class T>
T& TheOne(ScenarioContext& ctx, const char* cls) {
  std::vector<T*> all = ctx.engine().FindObjectsOfType<T>();
  if (all.empty()) Fail(std::string("no active ") + cls + " in the loaded scenes");
  if (all.size() > 1) Fail(std::string("more than one active ") + cls + " in the loaded scenes");
  return *all.front();
}

Gun& CurrentGun(ScenarioContext& ctx) {
  GunHanddle& h = TheOne<GunHanddle>(ctx, "GunHanddle");
  if (!h.CurrentGun) Fail("the rifle handler on " + h.gameObject().path() + " has no current rifle");
  return *h.CurrentGun;
}

const bool registered = [] {
  RegisterScenarioCommand("aim", [](ScenarioContext& ctx, const Args& a) {
    if (a.size() != 1) Fail("usage: aim PATH");
    Object* target = ctx.Resolve(a[0]);
    auto* col = target->GetComponent<Collider>();
    if (!col) Fail("no collider on " + target->path() + " to aim at");
    TheOne<FPSController>(ctx, "FPSController").LookAt(target->transform().TransformPoint(col->Shape().center));
  });
  RegisterScenarioCommand("aim-point", [](ScenarioContext& ctx, const Args& a) {
    if (a.size() != 3) Fail("usage: aim-point X Y Z");
    Vector3 p{ParseFloat(a[0], "aim-point"), ParseFloat(a[1], "aim-point"), ParseFloat(a[2], "aim-point")};
    TheOne<FPSController>(ctx, "FPSController").LookAt(p);
  });
  RegisterScenarioCommand("sway", [](ScenarioContext&, const Args& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) Fail("usage: sway on|off");
    Gun::ViewSway = a[0] == "on";
  });

  RegisterScenarioExpression("ammo", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(CurrentGun(ctx).AmmoIn);
  });
  RegisterScenarioExpression("zooming", 0, [](ScenarioContext& ctx, const Args&) {
    return Bool(CurrentGun(ctx).Zooming);
  });
  RegisterScenarioExpression("reloading", 0, [](ScenarioContext& ctx, const Args&) {
    return Bool(CurrentGun(ctx).Reloading);
  });
  RegisterScenarioExpression("rifle", 0, [](ScenarioContext& ctx, const Args&) {
    return CurrentGun(ctx).gameObject().path();
  });
  RegisterScenarioExpression("shots-fired", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(CurrentGun(ctx).ShotsFired);
  });
  RegisterScenarioExpression("bullets", 0, [](ScenarioContext& ctx, const Args&) {
    return std::to_string(KitService::Of(ctx.engine()).bulletCount());
  });
  RegisterScenarioExpression("fov", 0, [](ScenarioContext& ctx, const Args&) {
    return Num(TheOne<FPSCamera>(ctx, "FPSCamera").FieldOfView);
  });
  RegisterScenarioExpression("view", 0, [](ScenarioContext& ctx, const Args&) {
    FPSController& m = TheOne<FPSController>(ctx, "FPSController");
    return Num(m.yaw) + " " + Num(m.pitch);
  });
  return true;
}();

}  // namespace
}  // namespace rt
