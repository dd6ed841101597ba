// Drawing models part by part, culled by their reach, with blob shadows.
#include "platform/render/model_renderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/look/ground_look.h"
#include "platform/look/rig_look.h"
#include "platform/render/lit_program.h"

namespace rt::render {
namespace {

// Draws posed models as instanced low-poly solids with soft shadows beneath them. MeasureModel
// boils a model down to a ModelShape, and ModelRenderer::Shape keeps it until the model's serial
// changes. Each frame Prepare drops models whose sphere is off screen, chains the parts' matrices
// through PoseParts, picks a mesh detail by size in pixels and fills batch_ and blobs_. Draw then
// submits those two lists, solids in the opaque pass and blobs in the transparent one, so Prepare
// has to run first in a frame.
glm::vec3 ToGlm(Vector3 v) { return {v.x, v.y, v.z}; }

// A turn, a scale and a place as one matrix; the turn's axes come from the runtime's own
// quaternion maths, so they agree with every transform of the game.
glm::mat4 Compose(Vector3 position, const Quaternion& rotation, Vector3 scale) {
  glm::mat4 m(1.0f);
  m[0] = glm::vec4(ToGlm(rotation * Vector3::right()) * scale.x, 0);
  m[1] = glm::vec4(ToGlm(rotation * Vector3::up()) * scale.y, 0);
  m[2] = glm::vec4(ToGlm(rotation * Vector3::forward()) * scale.z, 0);
  m[3] = glm::vec4(ToGlm(position), 1);
  return m;
}

constexpr float kMotionRoom = 1.25f;    // the clips move parts beyond their rest pose
constexpr float kBlobStrength = 0.55f;  // darkness in the middle of a blob shadow
constexpr float kBlobSpread = 1.1f;     // a blob reaches a little past the feet

}  // namespace

// Each clip plane is the matrix's w row plus or minus its x, y or z row, with the inside on the
// positive side. For row 0 and s = 1 it reads w + x >= 0, the left edge. The test is cautious: a
// sphere just outside a frustum corner can pass every plane and still count as seen.
bool SphereInView(const glm::mat4& m, glm::vec3 c, float radius) {
  auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const glm::vec4 w = row(3);
  for (int i = 0; i < 3; ++i)
    for (float s : {1.0f, -1.0f}) {
      const glm::vec4 plane = w + s * row(i);
      const float length = glm::length(glm::vec3(plane));
      // The planes are not normalised, so the radius is scaled by the plane's length instead.
      if (glm::dot(glm::vec3(plane), c) + plane.w < -radius * length) return false;
    }
  return true;
}

glm::mat4 WorldMatrix(const Transform& t) { return Compose(t.position(), t.rotation(), t.lossyScale()); }

float PixelsPerMetre(float distance, float screenHeight, float fieldOfViewDeg) {
  // Half the view's height in metres at that distance. At 10 m and 60 degrees it is 5.77 m, so a
  // screen of 1080 pixels gives about 93.5 per metre. The floor of 1 cm keeps the division finite
  // when the eye stands on the model's origin.
  const float halfHeight = std::max(distance, 0.01f) * std::tan(0.5f * fieldOfViewDeg * mathf::kDeg2Rad);
  return 0.5f * screenHeight / halfHeight;
}

bool ModelIsFar(float radius, float distance, float screenHeight, float fieldOfViewDeg) {
  return radius * PixelsPerMetre(distance, screenHeight, fieldOfViewDeg) < kFarModelPixels;
}

float SolidPixels(const glm::mat4& world, float pixelsPerMetre) {
  // The unit solid's edges are 1 long, so the columns' lengths are its sides. Squares are compared
  // so that one root is enough.
  const float longest =
      std::max({glm::dot(glm::vec3(world[0]), glm::vec3(world[0])), glm::dot(glm::vec3(world[1]), glm::vec3(world[1])),
                glm::dot(glm::vec3(world[2]), glm::vec3(world[2]))});
  return std::sqrt(longest) * pixelsPerMetre;
}

MeshDetail SolidDetail(bool farModel, float across) {
  if (across < kTinySolidPixels) return MeshDetail::Tiny;
  return farModel || across < kFarSolidPixels ? MeshDetail::Far : MeshDetail::Near;
}

// Parents must come before their children in model.parts, since a part's rest matrix is built on
// its parent's finished one.
ModelShape MeasureModel(const ModelForm& model) {
  ModelShape s;
  s.serial = model.serial();
  const std::size_t n = model.parts.size();
  s.parent.assign(n, -1);
  s.rest.resize(n);
  std::vector<glm::mat4> restInModel(n);
  auto addSolid = [&s](int part, PartShape shape, Vector3 center, const Quaternion& turn, Vector3 size, Color c) {
    if (shape == PartShape::None || size.x <= 0 || size.y <= 0 || size.z <= 0) return;
    s.solids.push_back({part, shape, Compose(center, turn, size), glm::vec4(c.r, c.g, c.b, 1)});
  };
  for (std::size_t i = 0; i < n; ++i) {
    const ModelPart& p = model.parts[i];
    const int part = static_cast<int>(i);
    if (!p.parent.empty()) s.parent[i] = model.PartIndex(p.parent);
    s.rest[i] = Compose(p.rest.position, p.rest.rotation, Vector3::one());
    restInModel[i] = s.parent[i] >= 0 ? restInModel[static_cast<std::size_t>(s.parent[i])] * s.rest[i] : s.rest[i];
    addSolid(part, p.shape, p.center, p.shapeRotation, p.size, p.color);
    for (const PartDetail& d : p.details) addSolid(part, d.shape, d.center, d.rotation, d.size, d.color);
  }
  glm::vec3 lo(0.0f), hi(0.0f);
  bool any = false;
  float reach = 0;
  for (const ModelSolid& solid : s.solids) {
    const glm::mat4 m = restInModel[static_cast<std::size_t>(solid.part)] * solid.local;
    for (int corner = 0; corner < 8; ++corner) {
      // The three bits of the corner pick the signs: corner 5 (binary 101) is (0.5, -0.5, 0.5).
      const glm::vec3 unit((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
      const glm::vec3 at(m * glm::vec4(unit, 1));
      reach = std::max(reach, glm::length(at));
      // The first corner seeds both bounds; starting from zero would pull the origin into every
      // footprint.
      lo = any ? glm::min(lo, at) : at;
      hi = any ? glm::max(hi, at) : at;
      any = true;
    }
  }
  // Reach is measured from the object's origin, where Prepare centres the sphere: 2 m of reach
  // gives a radius of 2.5 m.
  s.radius = std::max(0.1f, reach * kMotionRoom);
  if (any) {
    s.footprintCenter = {(lo.x + hi.x) / 2, (lo.z + hi.z) / 2};
    s.footprintHalf = {std::max(0.1f, (hi.x - lo.x) / 2), std::max(0.1f, (hi.z - lo.z) / 2)};
  }
  return s;
}

bool PoseParts(const std::vector<Transform*>& parts, const ModelShape& shape, const glm::mat4& root,
               std::vector<glm::mat4>* world) {
  // On a mismatch `world` keeps its old contents, so the caller must not use it.
  if (parts.size() != shape.parent.size()) return false;
  world->resize(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const int parent = shape.parent[i];
    // The reference stays valid because `world` got its full size before the loop.
    const glm::mat4& above = parent >= 0 ? (*world)[static_cast<std::size_t>(parent)] : root;
    const Transform* t = parts[i];
    (*world)[i] = above * (t ? Compose(t->localPosition(), t->localRotation(), t->localScale()) : shape.rest[i]);
  }
  return true;
}

ModelRenderer::ModelRenderer(RenderService& service) {
  std::string error;
  program_ = ShaderProgram::Load(service.files(), service.shaderDir(), "model", &error);
  if (!program_) service.ReportError(error);
  blobProgram_ = ShaderProgram::Load(service.files(), service.shaderDir(), "blob", &error);
  if (!blobProgram_) service.ReportError(error);
  // Made here rather than with the member because building the part meshes needs the GL context.
  batch_.emplace();
  // A flat square facing up, from -0.5 to 0.5 across x and z.
  const std::vector<Vertex> quad = {{{-0.5f, 0, -0.5f}, {0, 1, 0}, {1, 1, 1}},
                                    {{0.5f, 0, -0.5f}, {0, 1, 0}, {1, 1, 1}},
                                    {{0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1, 1}},
                                    {{-0.5f, 0, 0.5f}, {0, 1, 0}, {1, 1, 1}}};
  blobMesh_.Upload(quad, {0, 2, 1, 0, 3, 2});
}

const ModelShape& ModelRenderer::Shape(const ModelForm& model) {
  auto it = shapes_.find(&model);
  // The address alone is not enough as a key: the serial tells when the form behind it has
  // changed.
  if (it == shapes_.end() || it->second.serial != model.serial())
    it = shapes_.insert_or_assign(&model, MeasureModel(model)).first;
  return it->second;
}

void ModelRenderer::Prepare(Engine& engine, const FrameView& view) {
  batch_->Clear();
  blobs_.clear();
  drawn_ = culled_ = 0;
  const auto* source = LookSource<ModelsLook>::Of(&engine);
  if (!source) return;
  source->Describe(models_);
  const GroundLook ground = GroundLook::Of(&engine);
  // The preset's shadow distance counts what the eye sees: through the scope it reaches further.
  const float shadowReach = view.shadowDistance * std::max(1.0f, 60.0f / view.fieldOfView);

  for (const PosedModel& posed : models_.models) {
    const Transform& t = *posed.root;
    // The rifle in the hunter's hands is drawn over the world by the rig renderer.
    if (t.gameObject().GetComponentInParent<RigView>()) continue;
    const ModelShape& shape = Shape(*posed.model);
    const glm::vec3 origin = ToGlm(t.position());
    const Vector3 scale = t.lossyScale();
    // The largest axis, so that the sphere still covers a model scaled unevenly; abs is for
    // mirrored ones.
    const float grow = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
    if (!SphereInView(view.viewProjection, origin, shape.radius * grow)) {
      ++culled_;
      continue;
    }
    const glm::mat4 root = Compose(t.position(), t.rotation(), scale);
    if (!PoseParts(*posed.parts, shape, root, &world_)) continue;
    ++drawn_;
    // The height is that of the target being drawn into, so a lower render scale also leads to
    // coarser meshes.
    const float pixels =
        PixelsPerMetre(glm::distance(origin, view.eye), static_cast<float>(view.height), view.fieldOfView);
    const bool far = shape.radius * grow * pixels < kFarModelPixels;
    for (const ModelSolid& solid : shape.solids) {
      const glm::mat4 m = world_[static_cast<std::size_t>(solid.part)] * solid.local;
      const float across = SolidPixels(m, pixels);
      if (across < kMinSolidPixels) continue;
      batch_->Add(solid.shape, m, solid.color, SolidDetail(far, across));
    }

    // The solids are already in the batch, so this skips the blob alone.
    if (glm::distance(origin, view.eye) > shadowReach) continue;
    // The blob lies on the ground under the footprint, turned with the creature and tilted
    // with the slope.
    const glm::vec3 ahead = ToGlm(t.forward());
    // A creature facing straight up or down has no heading on the ground, and normalising a zero
    // vector would give NaN.
    glm::vec3 along = glm::length(glm::vec2(ahead.x, ahead.z)) > 1e-4f ? glm::normalize(glm::vec3(ahead.x, 0, ahead.z))
                                                                       : glm::vec3(0, 0, 1);
    const glm::vec3 side(along.z, 0, -along.x);
    glm::vec3 at = origin + side * shape.footprintCenter.x * scale.x + along * shape.footprintCenter.y * scale.z;
    glm::vec3 up(0, 1, 0);
    if (ground) {
      const Vector3 o = ground.origin;
      const Vector3 size = ground.size;
      if (at.x >= o.x && at.x <= o.x + size.x && at.z >= o.z && at.z <= o.z + size.z) {
        at.y = ground.SampleHeight(Vector3{at.x, at.y, at.z});
        up = ToGlm(ground.SampleNormal(Vector3{at.x, at.y, at.z}));
      }
    }
    // Taking out the part along the normal lays the heading into the slope, so the cross product
    // below is a unit vector too.
    along = glm::normalize(along - up * glm::dot(along, up));
    const glm::vec3 across = glm::cross(up, along);
    glm::mat4 m(1.0f);
    // The quad is 1 wide, hence twice the half size: a half of 0.5 m gives a blob 1.1 m wide at
    // scale 1.
    m[0] = glm::vec4(across * (2 * shape.footprintHalf.x * kBlobSpread * std::abs(scale.x)), 0);
    m[1] = glm::vec4(up, 0);
    m[2] = glm::vec4(along * (2 * shape.footprintHalf.y * kBlobSpread * std::abs(scale.z)), 0);
    m[3] = glm::vec4(at + up * 0.04f, 1);
    blobs_.push_back({m, glm::vec4(0, 0, 0, kBlobStrength)});
  }
}

void ModelRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass == Pass::Opaque && program_ && batch_->size()) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    program_->Use();
    SetLitUniforms(*program_, view);
    program_->Set("emissive", 0.0f);
    batch_->Draw();
    glDisable(GL_CULL_FACE);
  } else if (pass == Pass::Transparent && blobProgram_ && !blobs_.empty()) {
    glEnable(GL_DEPTH_TEST);
    // Blobs are tested against depth but do not write it, so overlapping ones blend instead of
    // cutting each other out.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    blobProgram_->Use();
    SetLitUniforms(*blobProgram_, view);
    blobMesh_.Draw(blobs_);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

DINO_RENDERER(ModelRenderer, 400)

}  // namespace rt::render
