// What a model shows, as the renderer draws it: the parts of a model with their solids, and the
// models posed in the world now. The animation service describes them (it is their LookSource);
// models are loaded and posed in anim/, which keeps these plain types as its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/runtime.h"

namespace rt {

struct PartPose {
  Vector3 position;
  Quaternion rotation;
};

// The solid the renderer draws for a part, fitted into its `size`; None draws nothing (a
// joint that only carries its children, or a marker such as the rifle's muzzle).
enum class PartShape { Box, RoundedBox, Ellipsoid, Cone, Cylinder, None };
inline constexpr int kPartShapeCount = 6;
// The name model files give a shape: "box", "roundedBox", "ellipsoid", "cone", "cylinder", "none".
const char* PartShapeName(PartShape shape);

// A further solid fixed to a part (a plate along a back, a spike on a tail, a horn): it moves
// with its part and needs no object of its own.
struct PartDetail {
  PartShape shape = PartShape::Box;
  Vector3 size{1, 1, 1};
  Color color;  // the part's colour unless the file gives one
  Vector3 center{};
  Quaternion rotation;
};

// One part of a model: a child object of the creature at a path such as "Body/Head".
struct ModelPart {
  std::string name;    // unique within the model
  std::string parent;  // "" for a part directly under the creature's object
  std::string path;    // from the creature's object, derived from the parents
  PartPose rest;
  Vector3 size{1, 1, 1};  // the extent of the solid the renderer draws (and colliders may copy)
  PartShape shape = PartShape::Box;
  Color color{0.55f, 0.50f, 0.42f};  // the solid's colour (a dull hide where the file gives none)
  // Where the solid sits and how it is turned in the part's own frame, so that a leg can hang
  // from its hip and a cone point along a tail while the part turns about its joint.
  Vector3 center{};
  Quaternion shapeRotation{};
  std::vector<PartDetail> details{};
};

// The drawn form of a model (anim/'s Model is one): its parts, parents before their children.
class ModelForm {
 public:
  std::vector<ModelPart> parts;

  int PartIndex(std::string_view name) const {  // -1 when unknown
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i].name == name) return static_cast<int>(i);
    return -1;
  }

  // Differs between models and changes when one is loaded again (code that edits a model
  // calls NoteChanged()): what remembers something by model (the renderer's measured shapes,
  // rt::ClipName) asks again.
  std::uint64_t serial() const { return serial_; }
  void NoteChanged() { serial_ = ++serials_; }

 private:
  inline static std::uint64_t serials_ = 0;
  std::uint64_t serial_ = ++serials_;
};

// A model as posed now: the object its parts hang from, its form and each part's transform
// (null where the object lacks the part; empty while the pose is not ready, when the model
// stands at rest or is not drawn).
struct PosedModel {
  const Transform* root = nullptr;
  const ModelForm* model = nullptr;
  const std::vector<Transform*>* parts = nullptr;
};

// Every model posed in an active object now, in no particular order; the rifle under a rig's
// camera (look/rig_look.h) among them, which the rig's renderer draws instead.
struct ModelsLook {
  std::vector<PosedModel> models;
};

}  // namespace rt
