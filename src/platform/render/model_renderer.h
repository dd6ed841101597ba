// Creatures and every other posed model (look/model_look.h): each part drawn as its
// low-poly solid where its pose put it, all parts of one shape in one instanced
// call, with a soft blob shadow on the ground under each creature. The rifle's own model is
// the rig renderer's (it draws in the overlay).
#pragma once
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/look/model_look.h"
#include "platform/render/part_batch.h"
#include "platform/render/render_service.h"
#include "platform/render/shader.h"

namespace rt::render {

// A sphere is at least partly inside the view's frustum (the planes of `viewProjection`).
bool SphereInView(const glm::mat4& viewProjection, glm::vec3 center, float radius);

// Whether a model whose reach is `radius` metres, `distance` metres away, draws with the far
// part meshes: when its reach is under kFarModelPixels pixels on a screen `screenHeight` pixels
// high at that field of view (bevels and rounder ellipsoids would be under a pixel there). The
// scope's narrow view brings the near meshes back.
inline constexpr float kFarModelPixels = 40;
bool ModelIsFar(float radius, float distance, float screenHeight, float fieldOfViewDeg);

// Pixels a metre spans `distance` metres away on a screen `screenHeight` pixels high.
float PixelsPerMetre(float distance, float screenHeight, float fieldOfViewDeg);

// The longest side in pixels of a solid placed by `world` (the unit solid into the world)
// where a metre spans `pixelsPerMetre`. A solid under kMinSolidPixels is not drawn (a far
// creature's claws and teeth, which would cover a pixel or none).
inline constexpr float kMinSolidPixels = 1.0f;
float SolidPixels(const glm::mat4& world, float pixelsPerMetre);

// The mesh a drawn solid `across` pixels long takes, in a far model (ModelIsFar) or a near
// one: under kTinySolidPixels the tiny meshes, under kFarSolidPixels (or anywhere in a far
// model) the far ones, else every triangle. A near creature's teeth, claws and toes are as
// small on screen as a far one's, and take the same meshes.
inline constexpr float kTinySolidPixels = 6.0f;
inline constexpr float kFarSolidPixels = 16.0f;
MeshDetail SolidDetail(bool farModel, float across);

// One solid of a model: its part's main solid or one of the part's details.
struct ModelSolid {
  int part = 0;
  PartShape shape = PartShape::Box;
  glm::mat4 local{1.0f};  // the unit solid into the part's frame
  glm::vec4 color{1.0f};
};

// What a model's parts need for drawing, worked out once per model: each part's parent index,
// rest pose and solids, and the rest pose's reach and footprint for culling and shadows.
struct ModelShape {
  std::uint64_t serial = 0;
  std::vector<int> parent;          // per part; -1 under the creature's object
  std::vector<glm::mat4> rest;      // per part: its rest pose in its parent's frame
  std::vector<ModelSolid> solids;   // every drawn solid, part by part
  float radius = 0;                 // from the object's origin, with room for the clips' motion
  glm::vec2 footprintCenter{0.0f};  // on the ground (x, z) in the object's frame
  glm::vec2 footprintHalf{0.5f};
};
ModelShape MeasureModel(const ModelForm& model);

// The world matrix of every part of a model posed by `parts` (each part's transform, as
// PosedModel gives them; parents before children; a part the object lacks stands at its rest
// pose on its parent), after `root` places the object. False when the parts cannot be read
// this frame (they do not match the model's).
bool PoseParts(const std::vector<Transform*>& parts, const ModelShape& shape, const glm::mat4& root,
               std::vector<glm::mat4>* world);
// An object's world matrix from its transform.
glm::mat4 WorldMatrix(const Transform& t);

class ModelRenderer : public Renderer {
 public:
  explicit ModelRenderer(RenderService& service);
  void Prepare(Engine& engine, const FrameView& view) override;
  void Draw(Pass pass, const FrameView& view) override;

  // This frame's counts: models drawn and models left out as off screen.
  std::size_t drawnModels() const { return drawn_; }
  std::size_t culledModels() const { return culled_; }

 private:
  const ModelShape& Shape(const ModelForm& model);
  std::unique_ptr<ShaderProgram> program_, blobProgram_;
  std::optional<PartBatch> batch_;
  InstancedMesh blobMesh_;
  std::vector<PartInstance> blobs_;
  std::unordered_map<const ModelForm*, ModelShape> shapes_;
  ModelsLook models_;  // this frame's, as the animation service described them
  std::vector<glm::mat4> world_;
  std::size_t drawn_ = 0, culled_ = 0;
};

}  // namespace rt::render
