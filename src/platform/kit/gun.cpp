// The kit's rifle.
#include "platform/kit/gun.h"

#include <cmath>

#include "platform/anim/clip_player.h"
#include "platform/audio/audio_source.h"
#include "platform/kit/action_camera.h"
#include "platform/kit/bullet.h"
#include "platform/kit/fps_camera.h"
#include "platform/kit/fps_controller.h"
#include "platform/kit/kit_service.h"
#include "platform/kit/kit_settings.h"
#include "platform/kit/rifle_profile.h"

// Turns a trigger pull into a bullet launched from the controller's view, then keeps the rifle
// busy until its bolt cycle or reload has run out. Awake has to run first, since it fills the
// magazine, dresses the model and picks the sway phases. Fire and Reload refuse while Cycling or
// Reloading is set, and Update is what clears those flags as time passes. Zooming is only a flag:
// ApplyScope carries it to the camera and the controller, at once from SetZoom and again every
// frame from Update.
bool Gun::ViewSway = true;
DINO_STATIC(Gun, ViewSway)

void Gun::Reflect(rt::ClassBuilder<Gun>& c) {
  c.Field("Profile", &Gun::Profile);
  c.Field("BulletObject", &Gun::BulletObject);
  c.Field("Animation", &Gun::Animation);
  c.Field("FireClip", &Gun::FireClip);
  c.Field("BoltClip", &Gun::BoltClip);
  c.Field("ReloadClip", &Gun::ReloadClip);
  c.Field("SoundBoltStart", &Gun::SoundBoltStart);
  c.Field("SoundBoltEnd", &Gun::SoundBoltEnd);
  c.Field("SoundReloadStart", &Gun::SoundReloadStart);
  c.Field("SoundReloadEnd", &Gun::SoundReloadEnd);
  c.State("AmmoIn", &Gun::AmmoIn);
  c.State("Zooming", &Gun::Zooming);
  c.State("Cycling", &Gun::Cycling);
  c.State("Reloading", &Gun::Reloading);
  c.State("ShotsFired", &Gun::ShotsFired);
}
DINO_COMPONENT(Gun)

const RifleProfile& Gun::profile() const {
  // Static, so the returned reference stays valid after the call; its default magazine holds one
  // round.
  static const RifleProfile kPlain;
  return Profile ? *Profile : kPlain;
}

void Gun::Awake() {
  // Comes before WearViewModel, which puts the new model on this clip player.
  if (!Animation) Animation = GetComponentInChildren<rt::ClipPlayer>(true);
  AmmoIn = profile().magazine;
  WearViewModel();
  rt::World& world = gameObject().world();
  if (!profile().shotSound.empty()) {
    shotSound_ = world.FindAsset<rt::SoundClip>(profile().shotSound);
    if (!shotSound_)
      rt::Log::Warning(gameObject().path() + ": no sound \"" + profile().shotSound + "\" for the rifle's shot");
  }
  // Drawn from the seeded random source, so a run's sway repeats exactly.
  swayPhase_[0] = rt::Random::Range(0.0f, 6.2831853f);
  swayPhase_[1] = rt::Random::Range(0.0f, 6.2831853f);
}

const rt::Model* Gun::viewModel() const { return viewModel_; }

void Gun::WearViewModel() {
  rt::World& world = gameObject().world();
  const std::string& name = profile().viewModel;
  rt::Model* wanted = world.FindAsset<rt::Model>(name);
  if (!wanted) rt::Log::Warning(gameObject().path() + ": no view model \"" + name + "\"; the rifle keeps its own");
  // Nothing to swap without a clip player, without the wanted model, or when it is already worn.
  // What is drawn then falls back in order: the clip player's model, the wanted one, the plain
  // "Rifle".
  if (!Animation || !wanted || Animation->model == wanted) {
    viewModel_ = Animation && Animation->model ? Animation->model : wanted;
    if (!viewModel_) viewModel_ = world.FindAsset<rt::Model>("Rifle");
    return;
  }
  // Every rifle model has the same parts, so the scene's parts take the new model's rest pose
  // (a longer barrel puts its muzzle further out) and its clips move them as before.
  Animation->model = wanted;
  rt::Object& root = Animation->gameObject();
  rt::BuildModelParts(root, *wanted);
  // A part path that the scene's rifle lacks is skipped. Rebind follows the loop, once the parts
  // are built and stand in their new rest pose.
  for (const rt::ModelPart& part : wanted->parts)
    if (rt::Transform* t = root.transform().Find(part.path)) {
      t->SetLocalPosition(part.rest.position);
      t->SetLocalRotation(part.rest.rotation);
    }
  Animation->Rebind();
  viewModel_ = wanted;
}

FPSCamera* Gun::camera() const { return gameObject().GetComponentInParent<FPSCamera>(); }
FPSController* Gun::motor() const { return gameObject().GetComponentInParent<FPSController>(); }

void Gun::SetActive(bool active) {
  // Lowered while the rifle is still active; OnDisable resets only the sway and leaves Zooming and
  // the camera's scope as they are.
  if (!active) SetZoom(false);
  gameObject().SetActive(active);
}

void Gun::OnDisable() {
  if (FPSController* m = motor()) m->SetSway({});
}

void Gun::SetZoom(bool zoom) {
  Zooming = zoom;
  ApplyScope();
}

void Gun::ApplyScope() {
  if (FPSCamera* cam = camera()) cam->SetScope(Zooming, profile().zoomFieldOfView);
  FPSController* m = motor();
  if (!m) return;
  if (!Zooming || !ViewSway) {
    // Writes only when some sway is left, so an unscoped rifle doesn't set zero again every frame.
    if (!(m->sway == rt::Vector2{})) m->SetSway({});
    return;
  }
  // A slow drift of two mixed waves per axis: steady enough to aim, never quite still.
  const RifleProfile& p = profile();
  // Turns seconds into radians: at a swaySpeed of 0.5 the main sideways wave takes 2 seconds, and
  // the vertical one, at 0.8 of that rate, 2.5 seconds.
  float t = static_cast<float>(rt::Time::time()) * p.swaySpeed * 6.2831853f;
  float x = std::sin(t + swayPhase_[0]) + 0.4f * std::sin(2.3f * t + swayPhase_[1]);
  float y = std::sin(0.8f * t + swayPhase_[1]) + 0.4f * std::sin(1.7f * t + swayPhase_[0]);
  // The two waves of an axis peak at 1 + 0.4 = 1.4, so dividing by 1.4 keeps each axis within
  // swayDegrees.
  m->SetSway(rt::Vector2{x, y} * (p.swayDegrees / 1.4f));
}

int Gun::MagazineAfterReload() const {
  // A reload fills the chosen rifle's magazine, as its profile gives it.
  const int n = KitSettings::Get().ChosenRifle();
  // Choice 3 looks up the profile "Rifle3". The result can differ from this rifle's own magazine,
  // which is what Awake loads.
  if (n >= 1 && n <= 8)
    if (auto* p = gameObject().world().FindAsset<RifleProfile>("Rifle" + std::to_string(n))) return p->magazine;
  // No rifle chosen yet (a fresh install), or none of that number: the rifle keeps its own
  // magazine rather than reloading to nothing.
  return profile().magazine;
}

void Gun::Sound(rt::SoundClip* clip) {
  if (!clip || !KitSettings::Get().EffectsOn()) return;
  if (auto* source = gameObject().GetComponentInParent<rt::AudioSource>(); source && source->isActiveAndEnabled())
    source->PlayOneShot(clip);
  else rt::AudioSource::PlayClipAtPoint(clip, transform().position());
}

// The result matters to StartReload: false means no clip runs and the reload must be timed by the
// profile instead.
bool Gun::PlayClip(const std::string& name) {
  if (!Animation || name.empty() || !Animation->model || !Animation->model->FindClip(name)) return false;
  // Played afresh, even when the same clip ran last.
  Animation->Stop();
  Animation->Play(name);
  return true;
}

bool Gun::Fire() {
  if (!gameObject().activeInHierarchy() || !ready()) return false;
  if (AmmoIn <= 0) {
    StartReload();
    return false;
  }
  rt::World& world = gameObject().world();
  FPSController* m = motor();
  // The bullet starts at the view, not at the muzzle, so it flies along the line of sight. Without
  // a controller the rifle's own transform serves.
  rt::Transform& view = m ? m->view() : transform();
  rt::Vector3 origin = view.position();
  rt::Vector3 aim = view.forward();

  rt::Object* obj = nullptr;
  if (BulletObject) {
    obj = world.Instantiate(*BulletObject, origin, rt::Quaternion::LookRotation(aim));
  } else {
    obj = world.CreateObject("Bullet");
    obj->transform().SetPosition(origin);
    obj->transform().SetRotation(rt::Quaternion::LookRotation(aim));
  }
  obj->SetTag("Bullet");
  // A bullet component already on the copied object is kept, along with its scene settings.
  AS_Bullet* bullet = obj->GetComponent<AS_Bullet>();
  if (!bullet) bullet = obj->AddComponent<AS_Bullet>();
  bullet->Owner = m ? &m->gameObject() : &gameObject();
  bullet->MaxRange = profile().range;
  bullet->Launch(origin, aim, profile().muzzleSpeed);
  obj->SetActive(true);
  Sound(shotSound_);

  --AmmoIn;
  ++ShotsFired;
  PlayClip(FireClip);
  if (AS_ActionCamera* cam = KitService::Of(world).actionCamera()) cam->OnBulletFired(*bullet);
  // Tested after the round is taken off: a magazine of 1 drops to 0 and goes straight to the
  // reload with no bolt cycle, while one of 5 drops to 4 and cycles for fireInterval seconds.
  if (AmmoIn > 0) {
    Cycling = true;
    cycleLeft_ = profile().fireInterval;
    Sound(SoundBoltStart);
    PlayClip(BoltClip);
  } else {
    StartReload();
  }
  return true;
}

bool Gun::Reload() {
  // Measured against what a reload would give, not the rifle's own profile, so the magazine can't
  // end up "full" by one count and short by the other.
  if (!ready() || AmmoIn >= MagazineAfterReload()) return false;
  StartReload();
  return true;
}

void Gun::StartReload() {
  // A second start would set the clock back and replay the clip and sound.
  if (Reloading) return;
  Reloading = true;
  Cycling = false;
  reloadTime_ = 0;
  reloadByClip_ = PlayClip(ReloadClip);
  Sound(SoundReloadStart);
}

void Gun::Update() {
  // The sway is a function of time, so it has to be set anew each frame to move.
  ApplyScope();
  float dt = rt::Time::deltaTime();
  if (Cycling) {
    cycleLeft_ -= dt;
    if (cycleLeft_ <= 0) {
      Cycling = false;
      Sound(SoundBoltEnd);
    }
  }
  if (Reloading) {
    // The clock runs even beside a clip, because it decides as soon as another clip is playing.
    // With reloadSeconds at 2.0 the reload is done after 1.8 seconds.
    reloadTime_ += dt;
    // The magazine is full once the reload clip has passed 0.9 of its length (a rifle
    // without the clip counts its profile's reload time the same way).
    bool done = reloadByClip_ && Animation->playingClip() == ReloadClip ? Animation->normalizedTime() >= 0.9f
                                                                        : reloadTime_ >= 0.9f * profile().reloadSeconds;
    if (done) {
      // Sets the count rather than adding to it, so rounds left in the magazine don't carry over.
      // The chosen rifle is read at this moment, not when the reload began.
      AmmoIn = MagazineAfterReload();
      Reloading = false;
      Sound(SoundReloadEnd);
    }
  }
}
