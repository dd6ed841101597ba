// The render service: the frame's view read once from the scene, then the passes.
#include "platform/render/render_service.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/log.h"
#include "platform/look/camera_view.h"
#include "platform/look/ground_look.h"
#include "platform/look/scene_look.h"
#include "platform/render/gl.h"

namespace rt::render {
namespace {

// Runs the frame: reads the camera, light, fog and device settings into one FrameView, lets every
// renderer prepare from it, then draws pass by pass. Renderers come from a registry sorted by
// order, and the service builds one of each when it is constructed, so registration has to happen
// before that. The list is a static inside a function so that it exists whenever the first
// Register call comes, even during static initialisation. Below full render scale the world goes
// to a smaller framebuffer, which is stretched onto the screen before the overlay.
std::vector<RendererRegistry::Entry>& Registry() {
  static std::vector<RendererRegistry::Entry> entries;
  return entries;
}

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }
glm::vec3 Rgb(Color c) { return {c.r, c.g, c.b}; }

// A colour under the scene's night tint: multiplied towards the tint by its alpha.
glm::vec3 Tinted(Color c, Color tint) {
  const float k = mathf::Clamp01(tint.a);
  // Each channel's factor runs from 1 at alpha 0 to the tint at alpha 1: a tint channel of 0.2 at
  // alpha 0.5 gives 0.6.
  return Rgb(c) * ((1.0f - k) + k * Rgb(tint));
}

}  // namespace

bool RendererRegistry::Register(int order, std::string name, Factory factory) {
  auto& entries = Registry();
  Entry e{order, std::move(name), std::move(factory)};
  // The upper bound puts a new entry after those of equal order, so ties keep the order of
  // registration.
  auto at = std::upper_bound(entries.begin(), entries.end(), order, [](int o, const Entry& x) { return o < x.order; });
  entries.insert(at, std::move(e));
  return true;
}

const std::vector<RendererRegistry::Entry>& RendererRegistry::Entries() { return Registry(); }

RenderService::RenderService(Engine& engine, const FileReader& files) : engine_(engine), files_(files) {
  for (const auto& e : RendererRegistry::Entries()) renderers_.push_back({e.name, e.factory(*this)});
}

RenderService::~RenderService() { ReleaseGl(); }

void RenderService::ReleaseGl() {
  // The framebuffer exists only if some frame was drawn scaled. The flag makes a second call
  // harmless, as when the destructor follows an explicit release.
  if (!released_ && sceneFbo_) {
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteRenderbuffers(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = 0;
  }
  released_ = true;
  // The renderers go here, while the context should still be current, because they own GL objects.
  renderers_.clear();
}

std::filesystem::path RenderService::shaderDir() const {
  return files_.PathOf(engine_.assetsDir(), "shaders");  // inside the package on Android
}

void RenderService::SetDrawableSize(int width, int height) {
  // At least one pixel, whatever size is reported.
  drawableW_ = std::max(1, width);
  drawableH_ = std::max(1, height);
  area_ = GameScreenIn(drawableW_, drawableH_);
  view_.width = view_.screenWidth = area_.width;
  view_.height = view_.screenHeight = area_.height;
}

Renderer* RenderService::Find(const std::string& name) const {
  for (const auto& s : renderers_)
    if (s.name == name) return s.renderer.get();
  return nullptr;
}

void RenderService::ReportError(const std::string& message) {
  // Each distinct message is logged once, so a renderer may report the same failure every frame.
  if (std::find(reported_.begin(), reported_.end(), message) != reported_.end()) return;
  reported_.push_back(message);
  Log::Error("renderer: " + message);
}

// The camera the player sees through: the rig's eye as the kit describes it (its action camera
// while that follows something, else the rig's camera), else the scene's plain viewpoint, else
// a view over the terrain (or the origin).
void RenderService::ReadView() {
  FrameView& v = view_;
  const Engine* e = &engine_;
  if (const auto* source = LookSource<RigLook>::Of(e)) source->Describe(rig_);
  else rig_ = {};
  const Transform* eye = nullptr;
  // These hold unless a camera overrides them; the rig's eye replaces the field of view but keeps
  // both clip distances.
  v.fieldOfView = 60;
  v.nearClip = 0.3f;
  v.farClip = 1500;
  if (rig_.eye) {
    eye = rig_.eye;
    v.fieldOfView = rig_.fieldOfView;
  } else if (CameraView* plain = CameraView::Active(e)) {
    eye = &plain->transform();
    v.fieldOfView = plain->fieldOfView;
    v.nearClip = std::max(0.01f, plain->nearClip);
    // Keeps the depth range from being empty or reversed: near 1 with far 0.5 becomes 1 to 2.
    v.farClip = std::max(v.nearClip * 2, plain->farClip);
  }
  glm::vec3 up{0, 1, 0};
  if (eye) {
    v.eye = ToGlm(eye->position());
    v.forward = ToGlm(eye->forward());
    up = ToGlm(eye->up());
  } else if (const GroundLook ground = GroundLook::Of(e)) {
    // From above one edge of the ground, looking across it.
    const Vector3 o = ground.origin, size = ground.size;
    // For ground at the origin sized 100 x 10 x 100 this is (50, 17, -10), just outside the edge
    // and looking along z.
    v.eye = {o.x + size.x * 0.5f, o.y + size.y * 1.2f + 5.0f, o.z - size.z * 0.1f};
    v.forward = glm::normalize(glm::vec3(0, -0.35f, 1));
  } else {
    v.eye = {0, 2, -10};
    v.forward = {0, 0, 1};
  }
  v.fieldOfView = std::clamp(v.fieldOfView, 1.0f, 170.0f);
  // Our world is left-handed (x right, y up, z forward), as the transforms are.
  v.view = glm::lookAtLH(v.eye, v.eye + v.forward, up);
  // Depth runs from -1 to 1 here, which the plane extraction in SphereInView relies on. The aspect
  // is that of the full screen, as OnRender has not scaled the size yet.
  v.projection =
      glm::perspectiveLH_NO(glm::radians(v.fieldOfView), static_cast<float>(v.width) / v.height, v.nearClip, v.farClip);
  v.viewProjection = v.projection * v.view;

  const SceneLook defaults;
  const SceneLook& look = SceneLook::Active(e) ? *SceneLook::Active(e) : defaults;
  v.skyTop = Tinted(look.skyTop, look.nightTint);
  v.skyHorizon = Tinted(look.skyHorizon, look.nightTint);
  v.groundColor = Rgb(look.groundColor);
  v.lightDirection = ToGlm(look.LightDirection());
  v.lightColor = Tinted(look.lightColor, look.nightTint);
  v.ambientColor = Tinted(look.ambientColor, look.nightTint);
  if (const auto* source = LookSource<DeviceLook>::Of(e)) source->Describe(device_);
  else device_ = {};
  const bool fog = look.fog && device_.fog;
  // With fog off both distances are 0, which also makes visibleDistance below fall back to the far
  // clip.
  v.fogStart = fog ? look.fogStart : 0;
  v.fogEnd = fog ? look.fogEnd : 0;
  v.time = engine_.unscaledTime();
  v.frustum = Frustum::FromViewProjection(v.viewProjection);
  v.visibleDistance = fog && v.fogEnd > v.fogStart ? std::min(v.farClip, v.fogEnd) : v.farClip;
  v.renderScale = std::clamp(device_.renderScale, 0.25f, 1.0f);
  v.detailDistance = std::max(0.0f, device_.detailDistance);
  v.shadowDistance = device_.shadowDistance;
}

// Leaves the framebuffer bound for the world passes. Storage is allocated again only when the size
// changes.
void RenderService::UseScaledTarget(int width, int height) {
  if (!sceneFbo_) {
    glGenFramebuffers(1, &sceneFbo_);
    glGenRenderbuffers(1, &sceneColor_);
    glGenRenderbuffers(1, &sceneDepth_);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  if (width != sceneW_ || height != sceneH_) {
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    sceneW_ = width;
    sceneH_ = height;
  }
}

void RenderService::OnRender() {
  if (released_) return;
  ReadView();
  const int fullW = view_.screenWidth, fullH = view_.screenHeight;
  // Below full scale the world passes draw into a smaller framebuffer of the same aspect.
  const bool scaled = view_.renderScale < 0.999f;
  if (scaled) {
    // At a scale of 0.75 a 1920 x 1080 screen is drawn at 1440 x 810.
    view_.width = std::max(1, static_cast<int>(std::lround(fullW * view_.renderScale)));
    view_.height = std::max(1, static_cast<int>(std::lround(fullH * view_.renderScale)));
    UseScaledTarget(view_.width, view_.height);
  }
  // A letterboxed screen: black bars, then the game's screen only in its area of the drawable.
  const bool boxed = area_.width != drawableW_ || area_.height != drawableH_;
  // The small framebuffer holds nothing but the game's screen, so its origin is 0; the letterbox
  // offset is applied when it is copied.
  const int ox = scaled ? 0 : area_.x, oy = scaled ? 0 : area_.y;
  if (boxed) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableW_, drawableH_);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (scaled) glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
  }
  view_.originX = ox;
  view_.originY = oy;
  glViewport(ox, oy, view_.width, view_.height);
  glScissor(ox, oy, view_.width, view_.height);
  // Clearing ignores the viewport, so the scissor is what keeps the sky colour off the black bars.
  glEnable(GL_SCISSOR_TEST);
  glClearColor(view_.skyHorizon.r, view_.skyHorizon.g, view_.skyHorizon.b, 1);
  // A depth clear does nothing while depth writes are off.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Every renderer prepares before the first one draws, including those that end up hidden.
  for (auto& s : renderers_) s.renderer->Prepare(engine_, view_);
  // What lies under a renderer that hides the whole screen is not drawn.
  std::size_t firstDrawn = 0;
  // The last covering renderer wins; those before it are skipped in every pass.
  for (std::size_t i = 0; i < renderers_.size(); ++i)
    if (renderers_[i].renderer->CoversScreen()) firstDrawn = i;
  for (int p = 0; p < kPassCount; ++p) {
    const auto pass = static_cast<Pass>(p);
    if (pass == Pass::Overlay && scaled) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // The scissor also cuts blits, and it is still set to the small target's rectangle.
      glDisable(GL_SCISSOR_TEST);
      glBlitFramebuffer(0, 0, view_.width, view_.height, area_.x, area_.y, area_.x + fullW, area_.y + fullH,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      view_.width = fullW;
      view_.height = fullH;
      view_.originX = area_.x;
      view_.originY = area_.y;
      glViewport(area_.x, area_.y, fullW, fullH);
      glScissor(area_.x, area_.y, fullW, fullH);
      glEnable(GL_SCISSOR_TEST);
      // Only colour was copied, so the overlay starts on a fresh depth buffer.
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    for (std::size_t i = firstDrawn; i < renderers_.size(); ++i) renderers_[i].renderer->Draw(pass, view_);
  }
  glDisable(GL_SCISSOR_TEST);
  // The next ReadView takes its aspect from these, so they go back to full size.
  view_.width = fullW;
  view_.height = fullH;
  ++framesDrawn_;
}

}  // namespace rt::render
