// Creature models as data: named parts in a hierarchy with a rest pose, and keyframed clips
// that move those parts. Loaded from assets/models/*.json (docs/anim-audio-device.md).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/math.h"
#include "platform/look/model_look.h"

namespace rt {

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

// A model asset: the form the renderer draws (look/model_look.h) and the clips that pose it.
class Model : public Asset, public ModelForm {
 public:
  static constexpr const char* kAssetType = "Model";
  const char* typeName() const override { return kAssetType; }

  std::vector<AnimClip> clips;

  const AnimClip* FindClip(std::string_view name) const;
  int ClipIndex(std::string_view name) const;  // -1 when unknown
};

// Reads a model from JSON text; false with "<file>: <JSON pointer>: <what was expected>" in
// `error` on bad syntax, an unknown or repeated key, a wrong type, a number out of its range
// or too many parts, clips or keys; `out` is untouched then. The model keeps the name it
// already has (the loader names it after its file).
bool ParseModel(const std::string& text, const std::string& displayName, Model& out, std::string* error);
// Reads the file at `path`; the model is named after the file's stem ("stegosaurus").
bool LoadModelFile(const std::string& path, Model& out, std::string* error);

}  // namespace rt
