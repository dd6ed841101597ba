// The rifle, its flash, the scope and the strike puffs.
#include "platform/render/rig_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/lit_program.h"

namespace rt::render {
namespace {

constexpr float kRifleFieldOfView = 50;  // degrees: the rifle's own projection, whatever the zoom
constexpr double kFlashSeconds = 0.07;   // real seconds a muzzle flash shows
constexpr double kPuffSeconds = 0.9;     // game seconds a strike's puff lasts
constexpr int kPuffBits = 10;            // solids per puff

glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// A small deterministic hash: the same strike always throws the same bits.
std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}
float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff); }

}  // namespace

glm::mat4 RifleInView() {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(0.17f, -0.15f, 0.42f));
  // Turned a few degrees towards the middle of the view, as a rifle held at the hip would be,
  // and drawn at two thirds of its size: at arm's length a full-size rifle fills the screen.
  m = glm::rotate(m, glm::radians(-5.0f), glm::vec3(0, 1, 0));
  return glm::scale(m, glm::vec3(0.66f));
}

RigRenderer::RigRenderer(RenderService& service) : look_(service.rigLook()) {
  std::string error;
  model_ = ShaderProgram::Load(service.files(), service.shaderDir(), "model", &error);
  if (!model_) service.ReportError(error);
  scopeProgram_ = ShaderProgram::Load(service.files(), service.shaderDir(), "scope", &error);
  if (!scopeProgram_) service.ReportError(error);
  glGenVertexArrays(1, &emptyVao_);
  rifle_.emplace();
  flash_.emplace();
  puffs_.emplace();
}

RigRenderer::~RigRenderer() { glDeleteVertexArrays(1, &emptyVao_); }

const ModelShape& RigRenderer::Shape(const ModelForm& model) {
  auto it = shapes_.find(&model);
  if (it == shapes_.end() || it->second.serial != model.serial())
    it = shapes_.insert_or_assign(&model, MeasureModel(model)).first;
  return it->second;
}

void RigRenderer::Prepare(Engine& engine, const FrameView& view) {
  rifle_->Clear();
  flash_->Clear();
  if (look_.rifle != lastRifle_) {
    lastRifle_ = look_.rifle;
    lastShots_ = look_.shotsFired;
  }
  if (look_.rifle && look_.shotsFired > lastShots_) {
    flashUntil_ = view.time + kFlashSeconds;
    flashSeed_ = Hash(static_cast<std::uint32_t>(look_.shotsFired));
  }
  if (look_.rifle) lastShots_ = look_.shotsFired;
  PreparePuffs(engine, view);

  if (look_.following) {
    // The followed bullet, drawn larger than life so the eye can find it.
    if (look_.bullet)
      puffs_->Add(PartShape::Ellipsoid, WorldMatrix(*look_.bullet) * glm::scale(glm::mat4(1.0f), {0.09f, 0.09f, 0.4f}),
                  {0.85f, 0.66f, 0.3f, 1});
    return;
  }
  if (look_.viewModel && !look_.scope) PrepareRifle(view);
}

void RigRenderer::PrepareRifle(const FrameView& view) {
  // The rifle's own model posed by its clips, or the plain rifle model standing still.
  const PosedModel& pose = look_.viewModelPose;
  const ModelForm* model = look_.viewModel;
  const ModelShape& shape = Shape(*model);
  const glm::mat4 place = RifleInView();
  bool posed = false;
  if (pose.root && pose.parts && look_.rifleTransform) {
    // Parts relative to the rifle's object, so that only the clips move them in the view.
    const glm::mat4 root = glm::inverse(WorldMatrix(*look_.rifleTransform)) * WorldMatrix(*pose.root);
    posed = PoseParts(*pose.parts, shape, place * root, &world_);
  }
  if (!posed) {
    world_.resize(shape.parent.size());
    for (std::size_t i = 0; i < world_.size(); ++i) {
      const int parent = shape.parent[i];
      world_[i] = (parent >= 0 ? world_[static_cast<std::size_t>(parent)] : place) * shape.rest[i];
    }
  }
  for (const ModelSolid& s : shape.solids)
    rifle_->Add(s.shape, world_[static_cast<std::size_t>(s.part)] * s.local, s.color);

  if (view.time >= flashUntil_) return;
  const int muzzle = model->PartIndex("Muzzle");
  glm::mat4 at =
      muzzle >= 0 ? world_[static_cast<std::size_t>(muzzle)] : place * glm::translate(glm::mat4(1.0f), {0, 0, 0.9f});
  at = glm::rotate(at, Unit(flashSeed_) * 6.2831853f, glm::vec3(0, 0, 1));
  const glm::vec4 hot(1.0f, 0.86f, 0.45f, 1), core(1.0f, 0.97f, 0.8f, 1);
  flash_->Add(PartShape::Ellipsoid, glm::scale(at, {0.06f, 0.06f, 0.1f}), core);
  for (int k = 0; k < 4; ++k) {
    // Prongs splayed round the barrel's line, each pointing forwards.
    glm::mat4 prong = glm::rotate(at, k * 1.5707963f, glm::vec3(0, 0, 1));
    prong = glm::rotate(prong, glm::radians(70.0f), glm::vec3(1, 0, 0));
    prong = glm::translate(prong, {0, 0.08f, 0});
    flash_->Add(PartShape::Cone, glm::scale(prong, {0.04f, 0.16f + 0.06f * Unit(flashSeed_ >> (k * 4)), 0.04f}), hot);
  }
  flash_->Add(PartShape::Cone,
              glm::scale(glm::translate(glm::rotate(at, glm::radians(90.0f), glm::vec3(1, 0, 0)), {0, 0.12f, 0}),
                         {0.07f, 0.26f, 0.07f}),
              hot);
}

void RigRenderer::PreparePuffs(Engine& engine, const FrameView& view) {
  puffs_->Clear();
  if (!look_.strikes) return;
  const double now = engine.time();
  for (const StrikeLook& s : *look_.strikes) {
    const float age = static_cast<float>(now - s.time);
    if (age < 0 || age >= kPuffSeconds) continue;
    const float life = age / static_cast<float>(kPuffSeconds);
    const glm::vec3 at = ToGlm(s.point),
                    normal = glm::length(ToGlm(s.normal)) > 0.5f ? ToGlm(s.normal) : glm::vec3(0, 1, 0);
    // Seen from afar (or through the scope) a puff grows so that it still shows.
    const float reach =
        std::max(1.0f, glm::distance(at, view.eye) / 40.0f) * std::min(1.0f, view.fieldOfView / 30.0f + 0.5f);
    glm::vec3 side =
        glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0)));
    const glm::vec3 other = glm::cross(normal, side);
    for (int i = 0; i < kPuffBits; ++i) {
      const std::uint32_t h = Hash(static_cast<std::uint32_t>(s.number) * 977u + static_cast<std::uint32_t>(i));
      const float spin = Unit(h) * 6.2831853f, spread = 0.3f + 0.9f * Unit(h >> 7), speed = 1.2f + 2.5f * Unit(Hash(h));
      const glm::vec3 dir = glm::normalize(normal + spread * (std::cos(spin) * side + std::sin(spin) * other));
      glm::vec3 p;
      glm::vec4 color;
      float size;
      if (s.onReceiver) {
        // Blood: a spray that falls.
        p = at + reach * (dir * speed * 0.8f * age) + glm::vec3(0, -4.0f * age * age, 0);
        color = glm::vec4(glm::vec3(0.50f, 0.04f, 0.03f) * (0.7f + 0.5f * Unit(h >> 3)), 1);
        size = 0.1f * reach * (1.0f - life);
      } else {
        // Dust: a burst that slows and hangs as it shrinks.
        p = at + reach * (dir * speed * 0.6f * (1.0f - std::exp(-4.0f * age)) + glm::vec3(0, 0.3f * age, 0));
        color = glm::vec4(glm::vec3(0.66f, 0.58f, 0.44f) * (0.8f + 0.35f * Unit(h >> 5)), 1);
        size = (0.18f + 0.12f * Unit(h >> 11)) * reach * (1.0f - life * life);
      }
      glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
      m = glm::rotate(m, spin, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
      puffs_->Add(i % 2 ? PartShape::Box : PartShape::Ellipsoid, glm::scale(m, glm::vec3(size)), color);
    }
  }
}

void RigRenderer::Draw(Pass pass, const FrameView& view) {
  if (!model_) return;
  if (pass == Pass::Opaque && puffs_->size()) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    model_->Use();
    SetLitUniforms(*model_, view);
    model_->Set("emissive", 0.0f);
    puffs_->Draw();
    glDisable(GL_CULL_FACE);
    return;
  }
  if (pass != Pass::Overlay) return;
  if (rifle_->size()) {
    // Over the world, in a depth of its own, so the rifle never dips into a hill.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(kRifleFieldOfView),
                                                       static_cast<float>(view.width) / view.height, 0.02f, 5.0f);
    FrameView inView = view;
    inView.viewProjection = projection;  // the rifle is already in the view's frame
    inView.eye = glm::vec3(0.0f);
    inView.lightDirection = glm::normalize(glm::mat3(view.view) * view.lightDirection);
    inView.fogStart = inView.fogEnd = 0;
    model_->Use();
    SetLitUniforms(*model_, inView);
    model_->Set("emissive", 0.0f);
    rifle_->Draw();
    if (flash_->size()) {
      model_->Set("emissive", 1.0f);
      flash_->Draw();
    }
    glDisable(GL_CULL_FACE);
  }
  if (look_.scope && scopeProgram_) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    scopeProgram_->Use();
    glUniform2f(scopeProgram_->Uniform("resolution"), static_cast<float>(view.width), static_cast<float>(view.height));
    glUniform2f(scopeProgram_->Uniform("origin"), static_cast<float>(view.originX), static_cast<float>(view.originY));
    glUniform1i(scopeProgram_->Uniform("reticle"), static_cast<int>(look_.reticle));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

DINO_RENDERER(RigRenderer, 800)

}  // namespace rt::render
