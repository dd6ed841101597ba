// Creature models as data: named parts in a hierarchy with a rest pose, and keyframed clips
// that move those parts. Loaded from assets/models/*.json (docs/anim-audio-device.md).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"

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

struct Keyframe {
  float time = 0;
  PartPose pose;
  // The arc to the next key's rotation, worked out once by ClipTrack::Prepare.
  float arc = 0;  // radians; 0 when the rotation does not change
  float invSinArc = 0;
  bool flipNext = false;  // the next rotation is taken negated, for the shorter arc
};

// The keys of one part within a clip, in increasing time.
struct ClipTrack {
  int part = -1;  // index into Model::parts
  std::vector<Keyframe> keys;
  bool prepared = false;
  // Works out each key's arc to the next (the loader does it; Sample works either way).
  void Prepare();
  // The pose at `t` seconds: linear in position, spherical in rotation, held before the first
  // key and after the last.
  PartPose Sample(float t) const;
};

struct AnimClip {
  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = false;
  std::vector<ClipTrack> tracks;
};

class Model : public Asset {
 public:
  static constexpr const char* kAssetType = "Model";
  const char* typeName() const override { return kAssetType; }

  std::vector<ModelPart> parts;  // parents come before their children
  std::vector<AnimClip> clips;

  const AnimClip* FindClip(std::string_view name) const;
  int ClipIndex(std::string_view name) const;  // -1 when unknown
  int PartIndex(std::string_view name) const;  // -1 when unknown

  // Differs between models and changes when one is loaded again (code that edits `clips`
  // calls NoteChanged()): what remembers clip indices by model (rt::ClipName) asks again.
  std::uint64_t serial() const { return serial_; }
  void NoteChanged() { serial_ = ++serials_; }

 private:
  inline static std::uint64_t serials_ = 0;
  std::uint64_t serial_ = ++serials_;
};

// Reads a model from JSON text; false with "<file>: <JSON pointer>: <what was expected>" in
// `error` on bad syntax, an unknown or repeated key, a wrong type, a number out of its range
// or too many parts, clips or keys; `out` is untouched then. The model keeps the name it
// already has (the loader names it after its file).
bool ParseModel(const std::string& text, const std::string& displayName, Model& out, std::string* error);
// Reads the file at `path`; the model is named after the file's stem ("stegosaurus").
bool LoadModelFile(const std::string& path, Model& out, std::string* error);

}  // namespace rt
