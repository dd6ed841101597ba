// The plan of a scene file: what a checked file says, object by object; names, tags and field
// values view the file's document until the objects are built.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/reflection.h"
#include "platform/scene/json_tree.h"

namespace rt::scenefile {

using Json = scenejson::Node;

// Children deeper than this are refused: the game's hierarchies are a few levels deep, and the
// limit keeps recursion (ours and the engine's) far from the stack's end on hostile files.
constexpr int kMaxDepth = 256;
constexpr int kMaxJsonDepth = 2 * kMaxDepth + 16;  // each level of children is an object and an array

struct PlanBinding {
  int target = -1;
  std::string component;
  std::string method;
  HandlerArg arg;
};

// One value converted for a field (a list's, one element at a time), with references
// resolved to plan indices.
struct PlanValue {
  bool b = false;
  int i = 0;
  double d = 0;
  float v[4] = {0, 0, 0, 1};
  std::string s;
  int object = -1;     // references: plan object index, -1 for null
  int component = -1;  // component references: index among that object's components
  Asset* asset = nullptr;
  std::vector<PlanBinding> bindings;
};

// A field's value stays in the file's document until Build converts it: the document is
// compact, and a converted value (PlanValue) costs far more than the text it came from.
struct PlanField {
  const FieldInfo* field;
  Json value;
};

// A list field (nested lists counted together) holds at most this many values: room for a
// 257 x 257 height grid; larger grids are read from a side file (Terrain's heightMap).
constexpr std::size_t kMaxListValues = 257 * 257;

struct PlanComponent {
  const ClassInfo* cls = nullptr;
  bool enabled = true;
  std::vector<PlanField> fields;
};

// Names and tags view the plan's document. An object's path is not stored: it is the chain of
// names up its parents (PathIndex finds objects by it one name at a time).
struct PlanObject {
  std::string_view name;
  std::string_view tag = "Untagged";
  bool active = true;
  bool surviveLoads = false;
  int parent = -1;
  std::uint32_t slot = 0;  // index in the parent's children (or the file's objects)
  Vector3 position{};
  Quaternion rotation{};
  Vector3 scale{1, 1, 1};
  std::vector<PlanComponent> components;
};

}  // namespace rt::scenefile
