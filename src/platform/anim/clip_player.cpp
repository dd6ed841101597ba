// Clip playback: play and cross-fade bookkeeping, blending of the playing clips, posing parts.
#include "platform/anim/clip_player.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/anim/animation_service.h"
#include "platform/core/log.h"
#include "platform/core/missing_service.h"

namespace rt {

void ClipPlayer::Reflect(ClassBuilder<ClipPlayer>& c) {
  c.Field("model", &ClipPlayer::model);
  c.Field("clip", &ClipPlayer::clip);
  c.State("playing", &ClipPlayer::playing_);
  // Play is overloaded, so the cast picks the version that takes a string.
  c.Handler("Play", static_cast<void (ClipPlayer::*)(const std::string&)>(&ClipPlayer::Play));
  c.Handler("Stop", &ClipPlayer::Stop);
}
DINO_COMPONENT(ClipPlayer)

ClipPlayer::ClipPlayer(const ClipPlayer& o)
    : Behaviour(o),
      playing_(o.playing_),
      boundModel_(o.boundModel_),
      current_(o.current_),
      solo_(o.solo_),
      model(o.model),
      clip(o.clip),
      layers_(o.layers_) {
  // What replaying the playing clip reads (its name and index, the bound model, the solo flag)
  // is in the line after the component's own: creatures replay their clip every frame. (On
  // 64-bit processors; the browser's 32-bit memory packs the component into fewer bytes.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // GCC and clang lay out single inheritance alike
  static_assert(alignof(ClipPlayer) == 64 && sizeof(Behaviour) <= 64);
  static_assert(sizeof(void*) != 8 || (offsetof(ClipPlayer, playing_) == 64 && offsetof(ClipPlayer, solo_) < 128),
                "what replaying the playing clip reads must stay in the clip player's second cache line");
#pragma GCC diagnostic pop
}

ClipPlayer::~ClipPlayer() {
  // The service keeps a raw pointer to each enabled player, so the player must leave the list
  // before it dies. After OnDisable service_ is already null.
  if (service_) service_->Remove(*this);
}

void ClipPlayer::OnEnable() {
  if (auto* s = gameObject().world().GetService<AnimationService>()) s->Add(*this);
  else ReportMissingService(&gameObject().world(), "AnimationService", "clips do not advance");
  if (!autoPlayed_) {
    autoPlayed_ = true;
    if (!clip.empty()) Play(clip);
  }
}

void ClipPlayer::OnDisable() {
  if (service_) service_->Remove(*this);
}

void ClipPlayer::Warn(const std::string& message) {
  if (std::find(warned_.begin(), warned_.end(), message) != warned_.end()) return;
  warned_.push_back(message);
  Log::Warning("ClipPlayer on " + gameObject().path() + ": " + message);
}

// On success the index belongs to boundModel_, as every layer's clip index must. An unknown name
// fails without disturbing what plays, unless the model was swapped, which has already cleared the
// layers.
bool ClipPlayer::Ready(const std::string& name, int* index) {
  if (!model) {
    Warn("no model to play \"" + name + "\" from");
    return false;
  }
  if (model != boundModel_) {
    // Clip indices of another model mean nothing here.
    layers_.clear();
    current_ = -1;
    playing_.clear();
    boundModel_ = model;
    bound_ = false;
    NoteSolo();
  }
  *index = model->ClipIndex(name);
  if (*index < 0) {
    Warn("no clip \"" + name + "\" in model " + model->name());
    return false;
  }
  return true;
}

ClipPlayer::Layer* ClipPlayer::FindLayer(int clipIndex) {
  for (Layer& l : layers_)
    if (l.clip == clipIndex) return &l;
  return nullptr;
}

void ClipPlayer::Play(const std::string& name) {
  // Replaying the clip that already plays alone at full weight changes nothing (creatures do
  // so every frame): answered without looking the clip up.
  if (PlaysAlone() && playing_ == name) return;
  int index;
  if (!Ready(name, &index)) return;
  // The current clip always has a layer, since only layers with target 0 are dropped, so
  // layers_[0] exists after the erase. Halfway through a fade from A to B, Play("B") removes A and
  // lifts B from 0.5 to 1 without resetting its time.
  if (index == current_) {
    // Runs on, but whatever was still fading out stops now, as a plain play asks.
    std::erase_if(layers_, [index](const Layer& l) { return l.clip != index; });
    layers_[0].weight = layers_[0].target = 1;
    layers_[0].speed = 0;
    NoteSolo();
    return;
  }
  layers_.assign(1, Layer{index, 0, 1, 1, 0});
  current_ = index;
  playing_ = name;
  NoteSolo();
}

void ClipPlayer::NoteSolo() {
  solo_ = layers_.size() == 1 && layers_[0].clip == current_ && layers_[0].weight == 1 && layers_[0].target == 1 &&
          layers_[0].speed == 0;
}

void ClipPlayer::CrossFade(const std::string& name, float seconds) {
  // Written this way round so that NaN also takes the plain play, as zero and negative times do,
  // and the division below always has a positive divisor.
  if (!(seconds > 0)) return Play(name);
  int index;
  if (!Ready(name, &index)) return;
  if (index == current_) return;  // runs on; anything fading out goes on fading
  // A clip still fading out is taken up again with its time and weight. Fading back to A at weight
  // 0.5 over 0.2 seconds raises it by 2.5 a second instead of restarting it.
  Layer* in = FindLayer(index);
  if (!in) {
    layers_.push_back(Layer{index, 0, 0, 1, 0});
    in = &layers_.back();
  }
  // Every layer reaches its target together, `seconds` from now.
  for (Layer& l : layers_) {
    l.target = l.clip == index ? 1.0f : 0.0f;
    l.speed = std::abs(l.target - l.weight) / seconds;
  }
  current_ = index;
  playing_ = name;
  NoteSolo();
}

void ClipPlayer::Stop() {
  layers_.clear();
  current_ = -1;
  playing_.clear();
  NoteSolo();
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  if (!boundModel_) return false;
  int index = boundModel_->ClipIndex(name);
  if (index < 0) return false;
  for (const Layer& l : layers_)
    if (l.clip == index) return true;
  return false;
}

float ClipPlayer::time() const {
  for (const Layer& l : layers_)
    if (l.clip == current_) return l.time;
  return 0;
}

float ClipPlayer::normalizedTime() const {
  if (current_ < 0 || !boundModel_) return 0;
  return time() / boundModel_->clips[static_cast<std::size_t>(current_)].length;
}

void ClipPlayer::Advance(float dt) {
  // With no layers the parts are left untouched, which is how a stopped player keeps its last
  // pose.
  if (layers_.empty()) return;
  if (model != boundModel_) {
    Stop();  // the model was swapped: its clips are not ours
    boundModel_ = model;
    bound_ = false;
    return;
  }
  for (Layer& l : layers_) {
    l.time += dt;
    if (l.speed > 0) {
      float step = l.speed * dt;
      // Clamping lands exactly on the target, which the equality tests here and in NoteSolo rely
      // on. At speed 4 and dt 0.1 a weight goes 0, 0.4, 0.8, 1.
      if (l.weight < l.target) l.weight = std::min(l.target, l.weight + step);
      else l.weight = std::max(l.target, l.weight - step);
      if (l.weight == l.target) l.speed = 0;
    }
  }
  // A clip just faded in may still weigh 0, but its target of 1 keeps it.
  std::erase_if(layers_, [](const Layer& l) { return l.target == 0 && l.weight <= 0; });
  NoteSolo();
  if (!bound_) Bind();
  Pose();
}

bool ClipPlayer::DrawnBounds(Vector3* min, Vector3* max) {
  const std::vector<Transform*>& parts = PartTransforms();
  bool any = false;
  for (std::size_t i = 0; i < parts.size() && i < model->parts.size(); ++i) {
    const ModelPart& part = model->parts[i];
    if (!parts[i] || part.shape == PartShape::None) continue;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 local{(corner & 1 ? 0.5f : -0.5f) * part.size.x, (corner & 2 ? 0.5f : -0.5f) * part.size.y,
                          (corner & 4 ? 0.5f : -0.5f) * part.size.z};
      const Vector3 p = parts[i]->TransformPoint(part.center + part.shapeRotation * local);
      *min = any ? Vector3{std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z)} : p;
      *max = any ? Vector3{std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z)} : p;
      any = true;
    }
  }
  return any;
}

const std::vector<Transform*>& ClipPlayer::PartTransforms() {
  static const std::vector<Transform*> kNone;
  if (!model) return kNone;
  if (model != boundModel_) {
    // A player that has played nothing yet (a dead body holding its copied pose) takes its
    // model now; one that plays clips of another model switches at its next advance.
    if (!layers_.empty()) return kNone;
    boundModel_ = model;
    bound_ = false;
  }
  if (!bound_) Bind();
  return parts_;
}

// Needs boundModel_ set. parts_ follows the model's part order because tracks index it by part
// number, so a missing part keeps its place as null.
void ClipPlayer::Bind() {
  bound_ = true;
  parts_.assign(boundModel_->parts.size(), nullptr);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    const ModelPart& p = boundModel_->parts[i];
    parts_[i] = transform().Find(p.path);
    if (!parts_[i]) Warn("no part " + p.path + " of model " + boundModel_->name());
  }
  blendPos_.assign(parts_.size(), Vector3{});
  blendRot_.assign(parts_.size(), Quaternion{});
  blendWeight_.assign(parts_.size(), 0.0f);
}

namespace {
float SampleTime(const AnimClip& c, float t) {
  if (c.loop) {
    // With length 1, a time of 2.5 samples at 0.5 and -0.25 at 0.75.
    float w = std::fmod(t, c.length);
    return w < 0 ? w + c.length : w;
  }
  return std::min(t, c.length);
}
}  // namespace

void ClipPlayer::Pose() {
  const auto& clips = boundModel_->clips;
  // The weight is ignored here, so a clip cross-faded in with nothing else playing shows its full
  // pose at once.
  if (layers_.size() == 1) {
    // The common case: one clip, no blending.
    const AnimClip& c = clips[static_cast<std::size_t>(layers_[0].clip)];
    float t = SampleTime(c, layers_[0].time);
    for (const ClipTrack& track : c.tracks) {
      Transform* part = parts_[static_cast<std::size_t>(track.part)];
      if (!part) continue;
      PartPose p = track.Sample(t);
      part->SetLocalPosition(p.position);
      part->SetLocalRotation(p.rotation);
    }
    return;
  }
  std::fill(blendWeight_.begin(), blendWeight_.end(), 0.0f);
  for (const Layer& l : layers_) {
    // Keeps a blendWeight_ of 0 meaning that no clip has posed the part yet.
    if (l.weight <= 0) continue;
    const AnimClip& c = clips[static_cast<std::size_t>(l.clip)];
    float t = SampleTime(c, l.time);
    for (const ClipTrack& track : c.tracks) {
      auto i = static_cast<std::size_t>(track.part);
      PartPose p = track.Sample(t);
      float total = blendWeight_[i] + l.weight;
      if (blendWeight_[i] == 0) {
        blendPos_[i] = p.position;
        blendRot_[i] = p.rotation;
      } else {
        // A running weighted mean: each new pose pulls by its share of the weight so far.
        float share = l.weight / total;
        blendPos_[i] = Vector3::Lerp(blendPos_[i], p.position, share);
        blendRot_[i] = Quaternion::Slerp(blendRot_[i], p.rotation, share);
      }
      blendWeight_[i] = total;
    }
  }
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    // Parts that no weighted clip has a track for keep the pose they had.
    if (blendWeight_[i] == 0 || !parts_[i]) continue;
    parts_[i]->SetLocalPosition(blendPos_[i]);
    parts_[i]->SetLocalRotation(blendRot_[i]);
  }
}

void BuildModelParts(Object& creature, const Model& model) {
  World& world = creature.world();
  for (const ModelPart& p : model.parts) {
    if (creature.transform().Find(p.path)) continue;
    Object* parent = &creature;
    if (!p.parent.empty()) {
      const ModelPart& pp = model.parts[static_cast<std::size_t>(model.PartIndex(p.parent))];
      Transform* t = creature.transform().Find(pp.path);
      if (!t) continue;
      parent = &t->gameObject();
    }
    Object* o = world.CreateObject(p.name, parent);
    o->transform().SetLocalPosition(p.rest.position);
    o->transform().SetLocalRotation(p.rest.rotation);
  }
}

}  // namespace rt
