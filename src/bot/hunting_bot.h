// The hunting bot: plays a hunt as a person would, through the input service only.
//
// It sees what a player sees: the briefing's start button on screen, the creatures in sight
// from the eye (where their bodies stand, how they move), its own view through the scope and
// its rifle's state. It acts only with the mouse and keys a player uses in the window: a tap on
// the start button, the mouse to turn the view, the right button for the scope, the left
// button to fire and R to reload. A charging predator is shot before anything else; otherwise
// the nearest creature of the hunted kind in sight. Each shot leads a moving target by the
// bullet's flight time and aims above it by the bullet's drop, and leaves only when the
// swaying reticle lies on the body.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace rt {
class Collider;
class VirtualPad;
}  // namespace rt

namespace bot {

// What the bot has done, for reports and tests.
struct BotStats {
  int shots = 0;         // presses of the fire button
  int reloads = 0;       // presses of R
  float startedAt = -1;  // game time of the tap on the start button (-1: not yet)
  float wonAt = -1;      // game time the success panel came up (-1: not yet)
  float lostAt = -1;     // game time the failure panel came up (-1: not yet)
};

class HuntingBot : public rt::InputBackend {
 public:
  // Plays in `world`, hunting creatures whose object names start with `quarryPrefix` (any
  // case: "Stag", "Rabbit", "wolf", "boar"). `next` is the backend the bot sits in front of
  // (the window's, so that it still closes), or nullptr.
  HuntingBot(rt::World& world, std::string quarryPrefix, std::unique_ptr<rt::InputBackend> next = nullptr);

  // Installs a bot on the world's input service in front of its current backend.
  static HuntingBot* Install(rt::World& world, std::string quarryPrefix);
  // The quarry index of progress::Mission (0 stag … 3 boar) as a name prefix.
  static std::string PrefixOfQuarry(int quarry);

  // Takes the bot off the world's input service and puts back the backend it sat in front of.
  static void Uninstall(rt::World& world, HuntingBot* bot);

  void Poll(rt::InputService& input) override;

  // Plays with a gamepad instead of the mouse, keys and finger: the right stick turns the
  // view, the left trigger raises the scope, the right trigger fires, X reloads, and the pad's
  // cross and A take the focus to the briefing's start button and press it. What the bot does
  // then reaches the game a frame later, through the window's events, as a real pad's would.
  // The pad outlives the bot.
  void UsePad(rt::VirtualPad* pad) { pad_ = pad; }

  const BotStats& stats() const { return stats_; }
  bool finished() const { return stats_.wonAt >= 0 || stats_.lostAt >= 0; }

 private:
  struct Seen {
    rt::Vector3 position;  // where its body was last seen
    rt::Vector3 velocity;  // smoothed, metres per second
    float distance = 0;    // from the eye when last seen
    float closing = 0;     // smoothed speed towards the player, metres per second
    float seenAt = -1;     // game time
  };
  struct Target {
    rt::Object* creature = nullptr;
    rt::Collider* body = nullptr;
    bool charging = false;
  };

  // While a full-screen ad covers the screen (the interstitial after the last result), waits for
  // its close or skip button and presses it, as a player would; true while one covers it.
  bool CloseCoveringAd(rt::InputService& input);
  void PressStart(rt::InputService& input);
  void Hunt(rt::InputService& input);
  void Watch(float now);
  Target Choose() const;
  // Whether a ray from the eye reaches the creature's body before anything solid (the rig's own
  // colliders, bullets and empty trigger zones are looked through).
  bool InSight(const rt::Collider& body, rt::Vector3 eye, rt::Vector3 point, const rt::Transform& rig) const;
  rt::Vector3 AimDirection(const Seen& seen, rt::Vector3 eye) const;
  bool Tap(rt::InputService& input, rt::Key key);  // false when another key is still held
  void PressStartWithPad(rt::InputService& input, rt::Vector2 start, rt::Object* startButton);
  // Turns the view by `degrees` (yaw right, pitch up) over the coming frames.
  void Look(rt::InputService& input, rt::Vector2 degrees);

  rt::World& world_;
  std::string prefix_;
  std::unique_ptr<rt::InputBackend> next_;
  BotStats stats_;
  std::map<unsigned long long, Seen> seen_;   // by object id
  std::map<unsigned long long, int> missed_;  // shots fired at each creature still standing
  unsigned long long aimingAt_ = 0;
  float steadySince_ = -1;        // game time the reticle came to lie on the target
  int startFinger_ = -1;          // the finger on the start button, while it is down
  int adFinger_ = -1;             // the finger on a covering ad's button, while it is down
  rt::Key held_ = rt::Key::None;  // a key pressed last poll, let go this poll
  rt::VirtualPad* pad_ = nullptr;
  int padWait_ = 0;  // polls to wait before the next step to the start button (the pad's lag)
};

}  // namespace bot
