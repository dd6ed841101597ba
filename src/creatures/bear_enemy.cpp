// The wandering bear: tour, attack approach, the fatal bite and an uncounted death.
#include "creatures/bear_enemy.h"

#include <algorithm>
#include <vector>

#include "creatures/creature_death.h"
#include "creatures/predator.h"
#include "creatures/tag_targets.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
// Drives a bear through a tour, a run to two attack points and a charge that can end the hunt.
// Update picks the phase afresh each frame from the shared firestatus flag and the distance to the
// player, while point and playertarget remember how far the approach has come. RunToAttackPoint
// advances those two, and Update charges only once playertarget is up. A bite does no damage by
// itself: it starts waitfordeath, which decides the loss later.
constexpr float kRange = 80.0f;
constexpr float kBiteReach = 3.0f;
constexpr float kApproachSpeed = 4.0f;
constexpr float kChargeSpeed = 6.0f;

// Compares squared lengths, so 1e-10 means within 0.00001 units. So tight a test can succeed
// because MoveTowards stops on its target instead of stepping past it.
bool On(const rt::Transform& self, rt::Vector3 target) { return (self.position() - target).sqrMagnitude() < 1e-10f; }

// Where the attack point `number` stands; a scene without it keeps `position` and says so once.
void FindAttackPoint(int number, rt::Vector3& position) {
  const std::string tag = "Attack" + std::to_string(number);
  // When the tag is missing the caller's old position stays in force. With no Attack5, for
  // example, the bear still holds the first point's position, counts as arrived and turns to the
  // player in that same frame.
  if (rt::Object* found = rt::FindWithTag(tag)) {
    position = found->transform().position();
    return;
  }
  // Static, so the list is shared by all bears: a second one lacking the same tag logs nothing
  // more.
  static std::vector<std::string> warned;
  if (std::find(warned.begin(), warned.end(), tag) == warned.end()) {
    warned.push_back(tag);
    rt::Log::Warning("no object tagged \"" + tag + "\" to attack from");
  }
}
}  // namespace

void BearEnemy::Reflect(rt::ClassBuilder<BearEnemy>& c) {
  ReflectBear(c);
  c.State("playertarget", &BearEnemy::playertarget);
  c.State("attackpoint", &BearEnemy::attackpoint);
  c.State("runattack1", &BearEnemy::runattack1);
  c.State("runattack2", &BearEnemy::runattack2);
  c.State("attackposition", &BearEnemy::attackposition);
  c.State("point", &BearEnemy::point);
  c.Handler("waitfordeath", &BearEnemy::waitfordeath);
}
DINO_COMPONENT(BearEnemy)

BearEnemy::BearEnemy() : WanderingBear("walk") {}

void BearEnemy::Awake() {
  point = 0;
  playertarget = false;
  runattack1 = true;
  runattack2 = false;
  WanderingBear::Awake();
}

void BearEnemy::Update() {
  // No death sound and no kill counted for this bear.
  if (!Wander(nullptr, {"die", false, false}, kRange)) return;
  rt::ClipPlayer* clips = clips_.Of(Myself);
  if (!playertarget) {
    RunToAttackPoint(clips);
    if (!playertarget) return;
  }
  if (distance <= kBiteReach) {
    if (clips) clips->Play("2LegsBiteAttack");
    // One more every frame within reach; the first to run out decides.
    StartRoutine(waitfordeath());
    return;
  }
  if (clips) clips->Play("Run");
  creatures::RunAt(transform(), myplayer->position(), targetPosition, kChargeSpeed);
}

void BearEnemy::RunToAttackPoint(rt::ClipPlayer* clips) {
  // Each pick is made once, since its flag drops at once; otherwise the goal could change every
  // frame. The upper bound is left out, so this one gives 1, 2 or 3.
  if (runattack1) {
    attackpoint = rt::Random::Range(1, 4);
    point = 1;
    runattack1 = false;
  }
  if (runattack2) {
    attackpoint = rt::Random::Range(5, 6);  // always 5
    point = 2;
    runattack2 = false;
  }
  // Looked up every frame after the picks, so an attack point that moves is followed.
  FindAttackPoint(attackpoint, attackposition);
  auto runTo = [&] {
    if (clips) clips->Play("Run");
    transform().LookAt(attackposition);
    transform().SetPosition(
        rt::Vector3::MoveTowards(transform().position(), attackposition, kApproachSpeed * rt::Time::deltaTime()));
  };
  if (point == 1) {
    // point stays 1 until the next frame, when the second pick sets it to 2, so one frame passes
    // standing at the first point.
    if (On(transform(), attackposition)) runattack2 = true;
    else runTo();
  }
  if (point == 2) {
    if (On(transform(), attackposition)) playertarget = true;
    else runTo();
  }
}

rt::Routine BearEnemy::waitfordeath() {
  co_await rt::WaitForSeconds(2.0f);
  // Read after the wait, so a bear shot within those two seconds no longer ends the hunt. Several
  // pending routines may get here; they set the same values again.
  if (!death) {
    GUI_Controller::gameover = true;
    rt::Time::SetTimeScale(0);
    // The bite ends the hunt as a loss: without the flag the hunt would hang frozen with no
    // panel and no pay.
    GUI_Controller::missionfailed = true;
  }
}
