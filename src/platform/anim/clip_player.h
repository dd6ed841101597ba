// The clip player (a creature's "animation"): plays and cross-fades the named clips of its
// model and poses the model's parts, which are real child objects of the creature.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/model.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace rt {

class AnimationService;

// The name of a clip that game code plays again and again (a creature replays its walk every
// frame): it remembers the clip's index in the model it was last played from, so replaying
// the clip that already plays compares two numbers instead of two names. Keep one per name
// (a constant), not a temporary per call.
class ClipName {
 public:
  ClipName(const char* text) : text_(text) {}  // NOLINT: a clip name is its text
  explicit ClipName(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  friend class ClipPlayer;
  int IndexIn(const Model& m) const {
    if (m.serial() != model_) {
      model_ = m.serial();
      index_ = m.ClipIndex(text_);
    }
    return index_;
  }
  std::string text_;
  mutable std::uint64_t model_ = 0;  // the serial of the model index_ belongs to
  mutable int index_ = -1;
};

// Aligned to a cache line, with what replaying the playing clip reads (creatures do so every
// frame) in the line after the component's own: the playing clip's name and index, the bound
// model and the solo flag. The name comes first, so that comparing it (which reads its text a
// vector at a time) stays in that line too.
class alignas(64) ClipPlayer : public Behaviour {
 private:
  std::string playing_;
  const Model* boundModel_ = nullptr;
  int current_ = -1;   // clip index of the playing clip
  bool solo_ = false;  // one layer, the playing clip's, at full weight and not fading

 public:
  Model* model = nullptr;  // scene: the model asset by name
  std::string clip;        // scene: played when the player is first enabled ("" plays nothing)

  static void Reflect(ClassBuilder<ClipPlayer>& c);
  ClipPlayer() = default;
  ClipPlayer(const ClipPlayer& other);  // a copy binds to its own parts
  ~ClipPlayer() override;

  // Stops every other clip and plays `name` from its start; the clip already playing runs on.
  void Play(const std::string& name);
  void Play(const char* name) { Play(std::string(name)); }
  void Play(const ClipName& name) {
    // Replaying the clip that already plays alone at full weight changes nothing.
    if (PlaysAlone() && current_ >= 0 && name.IndexIn(*model) == current_) return;
    Play(name.text());
  }
  // Blends to `name` over `seconds` (the others fade out); the clip already playing runs on.
  void CrossFade(const std::string& name, float seconds);
  // Stops every clip; the parts keep their last pose.
  void Stop();

  // The clip is the playing one or is still fading out.
  bool IsPlaying(std::string_view name) const;
  // The clip played or cross-faded to last, "" when none (a non-looping clip that reached its
  // end stays playing, holding its last pose).
  const std::string& playingClip() const { return playing_; }
  // Seconds the playing clip has run, over its length: 0.5 halfway; past 1 once a
  // non-looping clip has ended or a looping one has wrapped (its whole part counts the loops).
  float normalizedTime() const;
  float time() const;  // seconds the playing clip has run

  // Moves every playing clip on by `dt` seconds and poses the parts (the service calls it
  // once a frame with the scaled frame time).
  void Advance(float dt);
  // Finds the model's parts again (after parts were added, renamed or destroyed).
  void Rebind() { bound_ = false; }
  // Each model part's transform (null where the creature lacks the part), found once and again
  // after Rebind; empty without a model, or while a swapped model waits for the next frame.
  // The renderer reads the pose from these.
  const std::vector<Transform*>& PartTransforms();
  // The world-space box round the model's solids as posed now (each part's solid, not its
  // details); false without a model or parts.
  bool DrawnBounds(Vector3* min, Vector3* max);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationService;
  struct Layer {
    int clip;
    float time;
    float weight;
    float target;  // 1 for the playing clip, 0 for those fading out
    float speed;   // weight per second; 0 when not fading
  };
  bool Ready(const std::string& name, int* index);  // warns once for a missing model or clip
  void Warn(const std::string& message);
  void Bind();
  void Pose();
  Layer* FindLayer(int clipIndex);
  void NoteSolo();  // after every change to the layers
  // The playing clip plays alone at full weight on the model it was bound to: replaying it
  // changes nothing.
  bool PlaysAlone() const { return solo_ && model && model == boundModel_; }

  std::vector<Layer> layers_;
  bool bound_ = false;
  bool autoPlayed_ = false;
  std::vector<Transform*> parts_;  // per model part; null when the creature lacks it
  std::vector<std::string> warned_;
  // Blend scratch, per model part.
  std::vector<Vector3> blendPos_;
  std::vector<Quaternion> blendRot_;
  std::vector<float> blendWeight_;
  AnimationService* service_ = nullptr;
  std::size_t slot_ = 0;
};

// Creates the model's parts that `creature` lacks, at their rest pose, as child objects.
void BuildModelParts(Object& creature, const Model& model);

}  // namespace rt
