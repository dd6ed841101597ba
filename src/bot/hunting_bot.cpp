// The hunting bot: sees the hunt as a player does and plays it with the mouse and keys.
#include "bot/hunting_bot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "hunt/controls/desktop_controls.h"
#include "hunt/controls/key_bindings.h"
#include "hunt/controls/pad_controls.h"
#include "hunt/rules/gui_controller.h"
#include "hunt/rules/hit_zones.h"
#include "platform/adsdk/ad_display.h"
#include "platform/anim/clip_player.h"
#include "platform/input/virtual_pad.h"
#include "platform/kit/bullet.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/gun.h"
#include "platform/kit/gun_handdle.h"
#include "platform/kit/hit_receiver.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/widgets.h"

namespace bot {
namespace {

constexpr float kRad2Deg = 57.2957795f;
// A creature closing on the player faster than this, nearer than kThreatRange, is charging.
constexpr float kChargeSpeed = 2.5f;
constexpr float kThreatRange = 120.0f;
// The reticle must lie this close to the aim point, as a share of the body's smaller half-width.
constexpr float kOnTarget = 0.45f;
// Shots at one creature after which the bot looks for another first (it stands where the
// bullet cannot reach it, behind something the eye looks past).
constexpr int kShotsBeforeTryingAnother = 4;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Yaw (degrees clockwise from +z, about up) and pitch (degrees, positive looks down) of a
// direction, as the view motor counts them.
float YawOf(rt::Vector3 d) { return std::atan2(d.x, d.z) * kRad2Deg; }
float PitchOf(rt::Vector3 d) { return -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kRad2Deg; }
float AngleBetween(rt::Vector3 a, rt::Vector3 b) {
  const float c = rt::Vector3::Dot(a.normalized(), b.normalized());
  return std::acos(std::clamp(c, -1.0f, 1.0f)) * kRad2Deg;
}

// The body's aim point: the middle of its collider's shape, in the world.
rt::Vector3 AimPoint(const rt::Collider& body) { return body.transform().TransformPoint(body.Shape().center); }

// Half the smallest width of the body across the line of sight, in metres.
float HalfWidth(const rt::Collider& body) {
  const rt::ColliderShape s = body.Shape();
  const rt::Vector3 scale = body.transform().lossyScale();
  if (s.kind == rt::ColliderShape::Kind::Box)
    return 0.5f * std::min(s.size.y * std::fabs(scale.y),
                           std::min(s.size.x * std::fabs(scale.x), s.size.z * std::fabs(scale.z)));
  return s.radius * std::fabs(scale.x);
}

// A creature that falls plays its death ("die", "4LegsDeath").
bool Falling(const rt::Object& creature) {
  const auto* clips = creature.GetComponent<rt::ClipPlayer>();
  if (!clips) return false;
  const std::string clip = Lower(clips->playingClip());
  return clip.find("die") != std::string::npos || clip.find("death") != std::string::npos;
}

// A creature that can still be shot: on, not a carcass nor falling, its body zone's collider on.
bool Alive(const Hit_Body& zone, const rt::Collider* body) {
  const rt::Object& root = zone.transform().root().gameObject();
  return root.activeInHierarchy() && root.tag() != "deadbody" && !Falling(root) && zone.isActiveAndEnabled() && body &&
         body->isActiveAndEnabled() && !body->isTrigger;
}

}  // namespace

HuntingBot::HuntingBot(rt::World& world, std::string quarryPrefix, std::unique_ptr<rt::InputBackend> next)
    : world_(world), prefix_(Lower(std::move(quarryPrefix))), next_(std::move(next)) {}

HuntingBot* HuntingBot::Install(rt::World& world, std::string quarryPrefix) {
  auto* input = world.GetService<rt::InputService>();
  if (!input) return nullptr;
  // The window's own backend keeps running behind the bot: its close button still works.
  auto bot = std::make_unique<HuntingBot>(world, std::move(quarryPrefix), input->TakeBackend());
  HuntingBot* raw = bot.get();
  input->SetBackend(std::move(bot));
  return raw;
}

void HuntingBot::Uninstall(rt::World& world, HuntingBot* bot) {
  auto* input = world.GetService<rt::InputService>();
  if (!input || !bot || input->backend() != bot) return;
  // Hands off the controls: axes hold their value until set again, so the view would go on
  // turning; a held key or finger lifts.
  input->SetAxis("Mouse X", 0);
  input->SetAxis("Mouse Y", 0);
  if (bot->pad_) {
    bot->pad_->SetStick(true, {});
    if (bot->held_ != rt::Key::None) bot->pad_->SetButton(bot->held_, false);
  } else if (bot->held_ != rt::Key::None) {
    input->KeyUp(bot->held_);
  }
  if (bot->startFinger_ >= 0) input->CancelTouch(bot->startFinger_);
  if (bot->adFinger_ >= 0) input->CancelTouch(bot->adFinger_);
  std::unique_ptr<rt::InputBackend> next = std::move(bot->next_);
  input->SetBackend(std::move(next));  // the bot itself goes with the old unique_ptr
}

std::string HuntingBot::PrefixOfQuarry(int quarry) {
  static const char* const kPrefix[] = {"stag", "rabbit", "wolf", "boar"};
  return quarry >= 0 && quarry < 4 ? kPrefix[quarry] : "";
}

bool HuntingBot::Tap(rt::InputService& input, rt::Key key) {
  if (held_ != rt::Key::None) return false;  // one key at a time: the last one lifts first
  if (pad_) {
    // The mouse's and keyboard's controls as the pad has them.
    if (key == rt::Key::Mouse0) key = rt::Key::PadRightTrigger;
    else if (key == rt::Key::Mouse1) key = rt::Key::PadLeftTrigger;
    else if (key == rt::Key::R) key = rt::Key::PadX;
    pad_->SetButton(key, true);
    held_ = key;
    return true;
  }
  // The keys as the player has bound them.
  if (key == rt::Key::Mouse0) key = KeyBindings::KeyOf(KeyBindings::Action::Fire);
  else if (key == rt::Key::Mouse1) key = KeyBindings::KeyOf(KeyBindings::Action::Scope);
  else if (key == rt::Key::R) key = KeyBindings::KeyOf(KeyBindings::Action::Reload);
  if (!input.KeyDown(key)) return false;
  held_ = key;
  return true;
}

void HuntingBot::Look(rt::InputService& input, rt::Vector2 degrees) {
  // The motor turns less per input in the scope (its look scale), the pad's turns too.
  auto* motor = world_.FindObjectOfType<FPSController>();
  if (!pad_) {
    const float perDegree = 1.0f / (DesktopControls::kLookPerAxisUnit * DesktopControls::LookSensitivity() *
                                    std::max(1e-4f, motor ? motor->sensitivity * motor->LookScale() : 0.15f));
    input.SetAxis("Mouse X", degrees.x * perDegree);
    input.SetAxis("Mouse Y", degrees.y * perDegree * DesktopControls::LookUp());
    return;
  }
  // The right stick pushed so that the pad's controls turn this frame by half of what is off
  // (the push lands a frame late, so the whole of it would overshoot): the controls' square
  // response and the stick's dead zone undone.
  const float perFullPush = PadControls::kLookDegreesPerSecond * DesktopControls::LookSensitivity() *
                            (motor ? motor->LookScale() : 1.0f) * std::max(1e-4f, rt::Time::deltaTime());
  auto unsquare = [&](float d) {
    const float c = std::clamp(0.5f * d / perFullPush, -1.0f, 1.0f);
    return std::copysign(std::sqrt(std::fabs(c)), c);
  };
  rt::Vector2 push{unsquare(degrees.x), unsquare(degrees.y * DesktopControls::LookUp())};
  const float length = push.magnitude();
  if (length > 1e-4f) {
    const float dz = rt::kPadDeadZone;
    const float l = std::min(1.0f, length);
    push = push * ((dz + l * (1 - dz)) / length);
  }
  pad_->SetStick(true, push);
}

void HuntingBot::Poll(rt::InputService& input) {
  if (next_) next_->Poll(input);
  if (held_ != rt::Key::None) {
    if (pad_) pad_->SetButton(held_, false);
    else input.KeyUp(held_);
    held_ = rt::Key::None;
  }
  if (pad_) pad_->SetStick(true, {});
  else {
    input.SetAxis("Mouse X", 0);
    input.SetAxis("Mouse Y", 0);
  }
  if (finished()) return;

  auto* hunt = world_.FindObjectOfType<GUI_Controller>();
  if (!hunt) return;
  const float now = static_cast<float>(world_.time());
  // The result panels, as the player sees them come up (the interstitial that follows a result
  // is the next hunt's to close).
  if (hunt->MissionCom && hunt->MissionCom->activeInHierarchy()) {
    stats_.wonAt = now;
    return;
  }
  if (hunt->MissionFail && hunt->MissionFail->activeInHierarchy()) {
    stats_.lostAt = now;
    return;
  }
  if (CloseCoveringAd(input)) return;
  if (stats_.startedAt < 0 || startFinger_ >= 0) {
    PressStart(input);
    return;
  }
  Watch(now);
  if (GUI_Controller::gameover) return;  // the start's half second, or a pause
  Hunt(input);
}

bool HuntingBot::CloseCoveringAd(rt::InputService& input) {
  const auto* display = world_.GetService<rt::AdDisplay>();
  const rt::AdLook layout = display ? display->Layout() : rt::AdLook{};
  const rt::ShownAd* ad = layout.top();
  if (!ad) {
    if (adFinger_ >= 0) input.CancelTouch(adFinger_);  // it went away under the finger
    adFinger_ = -1;
    return false;
  }
  if (ad->action == rt::AdAction::None || ad->actionIn > 0) return true;  // no way out yet
  // A finger goes down on the button and lifts there the next frame.
  const rt::Vector2 at = ad->actionRect.center();
  if (adFinger_ < 0) {
    const int finger = input.FreeFingerId();
    if (input.BeginTouch(finger, at)) adFinger_ = finger;
  } else if (input.EndTouch(adFinger_, at)) {
    adFinger_ = -1;
  }
  return true;
}

void HuntingBot::PressStart(rt::InputService& input) {
  auto* widgets = world_.GetService<rt::WidgetService>();
  if (!widgets) return;
  // The briefing's start button where it is drawn; a finger goes down on it and lifts there
  // the next frame.
  for (const rt::ScreenItem& item : rt::LayoutScreen(world_)) {
    if (!item.ownRect || item.object->name() != "StartButton") continue;
    const rt::Vector2 at = item.screenRect.center();
    rt::Button* under = widgets->ButtonAt(at);
    if (!under || &under->gameObject() != item.object) continue;
    if (pad_) return PressStartWithPad(input, at, item.object);
    if (startFinger_ < 0) {
      const int finger = input.FreeFingerId();
      if (input.BeginTouch(finger, at)) startFinger_ = finger;
    } else if (input.EndTouch(startFinger_, at)) {
      startFinger_ = -1;
      stats_.startedAt = static_cast<float>(world_.time());
    }
    return;
  }
  // The button went away under the finger: lift it where it is.
  if (startFinger_ >= 0) {
    input.CancelTouch(startFinger_);
    startFinger_ = -1;
    return;
  }
  // No briefing and the hunt runs: someone else pressed start before the bot took over.
  if (!GUI_Controller::gameover) stats_.startedAt = static_cast<float>(world_.time());
}

void HuntingBot::PressStartWithPad(rt::InputService& input, rt::Vector2 start, rt::Object* startButton) {
  if (padWait_ > 0) {
    --padWait_;
    return;
  }
  const auto* widgets = world_.GetService<rt::WidgetService>();
  const rt::Object* focused = widgets->focused();
  rt::Key key = rt::Key::PadA;  // shows the focus, or presses the start button under it
  if (focused && focused != startButton) {
    const rt::Vector2 d = start - focused->GetComponent<rt::RectTransform>()->ScreenRect().center();
    key = std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? rt::Key::PadRight : rt::Key::PadLeft)
                                          : (d.y > 0 ? rt::Key::PadUp : rt::Key::PadDown);
  }
  Tap(input, key);
  padWait_ = 3;  // the press lands next frame and the focus moves in that frame's widget step
}

bool HuntingBot::InSight(const rt::Collider& body, rt::Vector3 eye, rt::Vector3 point, const rt::Transform& rig) const {
  const rt::Transform& creature = body.transform().root();
  const rt::Vector3 d = point - eye;
  for (const rt::RaycastHit& hit : rt::Physics::RaycastAll(eye, point + d.normalized() * 1.0f)) {
    rt::Transform& root = hit.transform()->root();
    if (&root == &creature) return true;
    if (&root == &rig || hit.object->tag() == "Bullet") continue;
    // A zone of nothing solid (a trigger without a hit receiver) hides nothing.
    if (hit.collider->isTrigger && !hit.object->GetComponent<AS_BulletHiter>()) continue;
    return false;
  }
  return false;
}

void HuntingBot::Watch(float now) {
  const auto* motor = world_.FindObjectOfType<FPSController>();
  if (!motor) return;
  const rt::Vector3 eye = motor->view().position();
  const rt::Vector3 player = motor->transform().position();
  const rt::Transform& rig = motor->transform().root();
  for (Hit_Body* zone : world_.FindObjectsOfType<Hit_Body>()) {
    auto* body = zone->GetComponent<rt::Collider>();
    rt::Object& creature = zone->transform().root().gameObject();
    if (!Alive(*zone, body)) {
      seen_.erase(creature.id());
      continue;
    }
    const rt::Vector3 p = AimPoint(*body);
    if (!InSight(*body, eye, p, rig)) continue;
    rt::Vector3 flat = p - player;
    flat.y = 0;
    const float distance = flat.magnitude();
    auto it = seen_.find(creature.id());
    if (it == seen_.end()) {
      seen_[creature.id()] = Seen{p, {}, distance, 0, now};
      continue;
    }
    Seen& s = it->second;
    const float dt = now - s.seenAt;
    if (dt <= 0) continue;
    if (dt < 0.5f) {
      // Smoothed over a few frames: the walk's bob and the frame steps average out.
      const float k = std::min(1.0f, dt / 0.12f);
      s.velocity = s.velocity + ((p - s.position) * (1.0f / dt) - s.velocity) * k;
      s.closing = s.closing + ((s.distance - distance) / dt - s.closing) * k;
    } else {
      s.velocity = {};
      s.closing = 0;
    }
    s.position = p;
    s.distance = distance;
    s.seenAt = now;
  }
}

HuntingBot::Target HuntingBot::Choose() const {
  const float now = static_cast<float>(world_.time());
  Target best, threat;
  float bestScore = std::numeric_limits<float>::max();
  float threatDistance = std::numeric_limits<float>::max();
  for (Hit_Body* zone : world_.FindObjectsOfType<Hit_Body>()) {
    auto* body = zone->GetComponent<rt::Collider>();
    if (!Alive(*zone, body)) continue;
    rt::Object& creature = zone->transform().root().gameObject();
    auto it = seen_.find(creature.id());
    if (it == seen_.end() || it->second.seenAt < now - 1e-4f) continue;  // not in sight now
    const Seen& s = it->second;
    if (s.closing > kChargeSpeed && s.distance < kThreatRange && s.distance < threatDistance) {
      threat = {&creature, body, true};
      threatDistance = s.distance;
    }
    if (Lower(creature.name()).rfind(prefix_, 0) != 0) continue;
    // The nearest first; the one in the scope stays chosen, and one that took several shots
    // without falling waits until the others are down.
    float score = s.distance;
    if (creature.id() == aimingAt_) score -= 40;
    auto m = missed_.find(creature.id());
    if (m != missed_.end() && m->second >= kShotsBeforeTryingAnother) score += 1000.0f * static_cast<float>(m->second);
    if (score < bestScore) {
      best = {&creature, body, false};
      bestScore = score;
    }
  }
  return threat.creature ? threat : best;
}

rt::Vector3 HuntingBot::AimDirection(const Seen& seen, rt::Vector3 eye) const {
  auto* handler = world_.FindObjectOfType<GunHanddle>();
  const Gun* gun = handler ? handler->CurrentGun : nullptr;
  const float speed = gun ? gun->profile().muzzleSpeed : 500.0f;
  float gravityScale = 1;
  if (gun && gun->BulletObject)
    if (auto* b = gun->BulletObject->GetComponent<AS_Bullet>()) gravityScale = b->GravityScale;
  const rt::Vector3 g = rt::Physics::gravity() * gravityScale;
  // The bullet leaves in this frame and flies from the next physics step: a frame of lead.
  const float latency = world_.deltaTime();
  float t = (seen.position - eye).magnitude() / speed;
  rt::Vector3 v = seen.position - eye;
  for (int i = 0; i < 5; ++i) {
    const rt::Vector3 at = seen.position + seen.velocity * (t + latency);
    // Aimed above where it will be by the drop over the flight.
    v = at - eye - g * (0.5f * t * t);
    t = v.magnitude() / speed;
  }
  return v.normalized();
}

void HuntingBot::Hunt(rt::InputService& input) {
  auto* motor = world_.FindObjectOfType<FPSController>();
  auto* handler = world_.FindObjectOfType<GunHanddle>();
  Gun* gun = handler ? handler->CurrentGun : nullptr;
  if (!motor || !gun) return;
  const float now = static_cast<float>(world_.time());

  // An empty rifle that is not already reloading gets R.
  if (gun->AmmoIn <= 0 && !gun->Reloading && !gun->Cycling) {
    if (Tap(input, rt::Key::R)) ++stats_.reloads;
    return;
  }

  const Target target = Choose();
  if (!target.creature) {
    aimingAt_ = 0;
    steadySince_ = -1;
    return;
  }
  if (target.creature->id() != aimingAt_) {
    aimingAt_ = target.creature->id();
    steadySince_ = -1;
  }
  const Seen& seen = seen_.at(aimingAt_);
  const rt::Transform& view = motor->view();
  const rt::Vector3 eye = view.position();
  const rt::Vector3 want = AimDirection(seen, eye);
  const rt::Vector3 have = view.forward();

  // Turn the view by what the reticle is off.
  const float yawOff = std::remainder(YawOf(want) - YawOf(have), 360.0f);
  const float pitchOff = PitchOf(want) - PitchOf(have);
  Look(input, {yawOff, -pitchOff});

  const float off = AngleBetween(want, have);
  // The scope goes up once the view is roughly on the creature.
  if (!gun->Zooming) {
    if (off < 10) Tap(input, rt::Key::Mouse1);
    steadySince_ = -1;
    return;
  }
  const float allowed = std::atan2(kOnTarget * HalfWidth(*target.body), std::max(1.0f, seen.distance)) * kRad2Deg;
  if (off > allowed) {
    steadySince_ = -1;
    return;
  }
  // Two frames in a row on the body: the sway has carried the reticle onto it, not across it.
  if (steadySince_ < 0) {
    steadySince_ = now;
    return;
  }
  if (!gun->ready() || gun->AmmoIn <= 0) return;
  if (Tap(input, rt::Key::Mouse0)) {
    ++stats_.shots;
    ++missed_[aimingAt_];
    steadySince_ = -1;
  }
}

}  // namespace bot
