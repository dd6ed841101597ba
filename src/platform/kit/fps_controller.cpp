// The kit's view motor and the rig's view.
#include "platform/kit/fps_controller.h"

#include <cmath>

#include "platform/audio/audio_service.h"
#include "platform/kit/fps_camera.h"

// Turns look input into rotations of the rig and its view, and registers the rig's camera as the
// active view and the sound listener. LateUpdate first adopts a rig rotation set from outside,
// then adds the frame's input, and Apply writes the result. The yaw, pitch and sway fields hold
// the real state, and the transforms are rewritten from them. SetScope changes the camera's field
// of view, which in turn slows the look input.
void FPSCamera::OnEnable() {
  visuals_.Add(this);
  if (auto* audio = gameObject().world().GetService<rt::AudioService>()) audio->SetListener(&transform());
}

void FPSCamera::OnDisable() {
  visuals_.Remove(this);
  auto* audio = gameObject().world().GetService<rt::AudioService>();
  // Lets go only if this view is still the listener, so a camera enabled later keeps its place.
  if (audio && audio->listener() == &transform()) audio->SetListener(nullptr);
}

void FPSCamera::Reflect(rt::ClassBuilder<FPSCamera>& c) {
  c.Field("NormalFieldOfView", &FPSCamera::NormalFieldOfView);
  c.State("FieldOfView", &FPSCamera::FieldOfView);
  c.State("ScopeOverlay", &FPSCamera::ScopeOverlay);
}
DINO_COMPONENT(FPSCamera)

void FPSCamera::SetScope(bool up, float zoomFieldOfView) {
  FieldOfView = up ? zoomFieldOfView : NormalFieldOfView;
  ScopeOverlay = up;
}

void FPSController::Reflect(rt::ClassBuilder<FPSController>& c) {
  c.Field("sensitivity", &FPSController::sensitivity);
  c.Field("pitchLimit", &FPSController::pitchLimit);
  c.Field("cameraView", &FPSController::cameraView);
  c.State("mouseDirection", &FPSController::mouseDirection);
  c.State("yaw", &FPSController::yaw);
  c.State("pitch", &FPSController::pitch);
  c.State("sway", &FPSController::sway);
}
DINO_COMPONENT(FPSController)

namespace {
// Brings an angle from 0..360 to a signed one, so 350 becomes -10 and can be held against the
// pitch limit.
float Signed(float deg) { return deg > 180 ? deg - 360 : deg; }
}  // namespace

void FPSController::Awake() {
  if (!cameraView)
    if (auto* cam = GetComponentInChildren<FPSCamera>(true)) cameraView = &cam->transform();
  yaw = Signed(transform().eulerAngles().y);
  if (cameraView && cameraView != &transform()) pitch = Signed(cameraView->localEulerAngles().x);
  // Recorded so that the first LateUpdate does not mistake the starting rotation for an outside
  // change.
  applied_ = transform().rotation();
  appliedSet_ = true;
}

rt::Transform& FPSController::view() const { return cameraView ? *cameraView : transform(); }

void FPSController::LateUpdate() {
  if (appliedSet_ && !(transform().rotation() == applied_)) {
    yaw = Signed(transform().eulerAngles().y);
    // Pitch is read back only when rig and view share one transform; a separate view holds its own
    // pitch.
    if (&view() == &transform()) pitch = Signed(transform().eulerAngles().x);
  }
  if (mouseDirection.x != 0 || mouseDirection.y != 0) {
    const float k = sensitivity * LookScale();
    yaw += mouseDirection.x * k;
    // The input's y looks up while positive pitch looks down, hence the subtraction.
    pitch = rt::mathf::Clamp(pitch - mouseDirection.y * k, -pitchLimit, pitchLimit);
    mouseDirection = {};
  }
  Apply();
}

float FPSController::LookScale() const {
  const FPSCamera* eye = view().gameObject().GetComponent<FPSCamera>();
  if (!eye || !(eye->FieldOfView < eye->NormalFieldOfView) || eye->FieldOfView <= 0) return 1;
  constexpr float kHalfDegree = 3.14159265f / 360;
  // A 15 degree scope over a normal 60 gives tan(7.5) / tan(30), about 0.23, so the view turns at
  // roughly a quarter of the speed.
  return std::tan(eye->FieldOfView * kHalfDegree) / std::tan(eye->NormalFieldOfView * kHalfDegree);
}

void FPSController::SetSway(rt::Vector2 degrees) {
  sway = degrees;
  Apply();
}

void FPSController::Apply() {
  // Keeps yaw within -180..180 without changing the heading: 190 becomes -170.
  yaw = std::remainder(yaw, 360.0f);
  // The sum is clamped, so sway cannot push the view past the limit, and the stored pitch stays
  // free of sway.
  float swayedPitch = rt::mathf::Clamp(pitch + sway.y, -pitchLimit, pitchLimit);
  rt::Quaternion body = rt::Quaternion::Euler(0, yaw + sway.x, 0);
  if (&view() == &transform()) {
    transform().SetRotation(rt::Quaternion::Euler(swayedPitch, yaw + sway.x, 0));
    applied_ = transform().rotation();
    appliedSet_ = true;
    return;
  }
  // Written only on a change, since a transform write makes the next ray cast refresh the world.
  if (!(transform().rotation() == body)) transform().SetRotation(body);
  applied_ = transform().rotation();
  appliedSet_ = true;
  // Only pitch goes into the local rotation; the yaw reaches the view through the rig.
  rt::Quaternion look = rt::Quaternion::Euler(swayedPitch, 0, 0);
  if (!(view().localRotation() == look)) view().SetLocalRotation(look);
}

void FPSController::LookAt(rt::Vector3 point) {
  // The view may sit off the rig's turning axis, so its position depends on the yaw: a few
  // rounds settle it.
  rt::Vector2 keptSway = sway;
  // Sway is taken out while the angles are solved, or each round would measure from a swayed view;
  // it is added back on top at the end.
  sway = {};
  for (int i = 0; i < 4; ++i) {
    rt::Vector3 d = point - view().position();
    // A point at the view's own position gives no direction, so the angles stay as they are.
    if (d.sqrMagnitude() < 1e-10f) break;
    yaw = std::atan2(d.x, d.z) * rt::mathf::kRad2Deg;
    pitch = rt::mathf::Clamp(-std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * rt::mathf::kRad2Deg, -pitchLimit,
                             pitchLimit);
    Apply();
  }
  sway = keptSway;
  Apply();
}
