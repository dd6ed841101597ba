// The standing wolf: the pause after the shot, the charge, the bites and death.
#include "creatures/wolf_idle.h"

#include "creatures/creature_death.h"
#include "creatures/leg.h"
#include "creatures/predator.h"
#include "hunt/rules/fps_input_controller.h"
#include "hunt/rules/gui_controller.h"

namespace {
constexpr float kHeightAboveGround = 2.2f;
constexpr float kBiteReach = 4.0f;
constexpr float kBiteDamage = 1.0f;
}  // namespace

void Wolf_Idle::Reflect(rt::ClassBuilder<Wolf_Idle>& c) {
  c.Field("waittime", &Wolf_Idle::waittime, rt::ranges::kSeconds);
  c.Field("runSpeed", &Wolf_Idle::runSpeed, rt::ranges::kSpeed);
  c.State("rotationSpeed", &Wolf_Idle::rotationSpeed);
  c.Required("myTransform", &Wolf_Idle::myTransform);
  c.Required("player", &Wolf_Idle::player);
  c.State("distance", &Wolf_Idle::distance);
  c.State("attacknumber", &Wolf_Idle::attacknumber);
  c.State("transformname", &Wolf_Idle::transformname);
  c.State("death", &Wolf_Idle::death);
  c.State("animstate", &Wolf_Idle::animstate);
  c.State("attackmode", &Wolf_Idle::attackmode);
  c.Field("deathsound", &Wolf_Idle::deathsound);
  c.Handler("Waitlook", &Wolf_Idle::Waitlook);
}
DINO_COMPONENT(Wolf_Idle)

void Wolf_Idle::Awake() {
  attacknumber = 1;
  attackmode = false;
  death = false;
  animstate = true;
  transformname = myTransform->gameObject().name();
}

void Wolf_Idle::Update() {
  creatures::SnapToTerrain(*myTransform, ground_, kHeightAboveGround);
  if (GUI_Controller::gameover) return;
  rt::ClipPlayer* clips = clips_.Of(myTransform);
  if (FPSInputController::firestatus && !death && !attackmode) {
    // Every frame until the first pause ends starts one more; they all set the same flag.
    StartRoutine(Waitlook());
    if (clips) clips->Play("idle");
  }
  creatures::NameDeath(*this, transformname, myTransform, animstate, death, deathsound);
  if (attackmode && !death && attacknumber == 1.0f)
    distance = creatures::PlayerLeg(*myTransform, *player, runSpeed, rotationSpeed, clips, kBiteReach,
                                    creatures::kBiteClip, kBiteDamage);
}

rt::Routine Wolf_Idle::Waitlook() {
  // The pause is the wait time as it stands when the routine starts.
  co_await rt::WaitForSeconds(waittime);
  attackmode = true;
}
