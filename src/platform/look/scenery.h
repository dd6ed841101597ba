// Scenery: trees, rocks, grass tufts and bushes over the terrain, from a seeded recipe (counts
// per kind, an area, slope and height limits, scale ranges) or an explicit list of places.
// The placement is plain code that any build runs the same (the windowed renderer draws what it
// gives, and tests check it headless); the scenery renderer draws every one switched on.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/core/runtime.h"
#include "platform/look/visual_list.h"

namespace rt {

class Engine;

enum class SceneryKind { Conifer, Broadleaf, Rock, Grass, Bush };
inline constexpr int kSceneryKindCount = 5;
// "conifer", "broadleaf", "rock", "grass", "bush".
const char* SceneryKindName(SceneryKind kind);
// The kind of a name, false for an unknown one.
bool SceneryKindFromName(const std::string& name, SceneryKind* kind);

// One placed item: its foot on the ground, its size (1: the kind's own mesh; a conifer of
// scale 1 stands 4 m), its turn about the up axis and a shade (0..1) for colour variety.
struct SceneryItem {
  SceneryKind kind = SceneryKind::Conifer;
  Vector3 position{};
  float scale = 1;
  float yaw = 0;  // radians
  float shade = 0.5f;
  bool operator==(const SceneryItem&) const = default;
};

// What the placement samples: the ground's world height and upward unit normal at (x, z),
// and the ground's extent (the area a recipe with no area of its own covers).
struct SceneryGround {
  std::function<float(float x, float z)> height;
  std::function<Vector3(float x, float z)> normal;
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

// A recipe, as the Scenery component's fields give it (see there).
struct SceneryRecipe {
  int seed = 1;
  int counts[kSceneryKindCount] = {};  // per kind, in SceneryKind order
  Vector2 center{};                    // world x, z of the area's centre
  Vector2 area{};                      // x, z extents; 0: the whole ground
  float maxSlope = 30;                 // degrees: plants only on gentler ground
  float rockMaxSlope = 55;             // rocks lie on steeper ground too
  Vector2 heightRange{};               // world heights allowed; max <= min: any height
  Vector2 scaleRange{0.8f, 1.25f};     // each item's size times the kind's natural size
};

// The items of a recipe: the same recipe and ground give the same items, in the same order,
// on every machine (its own random sequence, not the game's). A spot outside the limits is
// tried again elsewhere a few times; an item that finds none is left out, so a recipe asking
// for trees on a cliff gets fewer (or none).
std::vector<SceneryItem> PlaceScenery(const SceneryRecipe& recipe, const SceneryGround& ground);

class Scenery : public Behaviour {
 public:
  // ---- Scene fields: the recipe ----
  int seed = 1;
  int conifers = 0, broadleaves = 0, rocks = 0, grass = 0, bushes = 0;
  Vector2 area{0, 0};               // x, z extents centred on the object; [0, 0]: the whole terrain
  float maxSlope = 30;              // degrees from level: trees, bushes and grass stand on gentler ground
  float rockMaxSlope = 55;          // rocks also lie on steeper ground
  Vector2 heightRange{0, 0};        // world heights allowed [min, max]; max <= min: any
  Vector2 scaleRange{0.8f, 1.25f};  // size range, times each kind's natural size
  // ---- Scene fields: explicit places ----
  std::vector<std::vector<float>> placed;  // [x, y, z, scale] or [x, y, z, scale, yaw degrees], world
  std::string placedKind = "conifer";      // the kind of every placed item

  // The recipe of the fields, centred on the object (each count clamped to 0..100,000; Awake
  // logs a count outside that).
  SceneryRecipe Recipe() const;
  // The placed items of the explicit list (entries of the wrong length are left out, and so is
  // every item when placedKind names no kind; Awake logs them).
  std::vector<SceneryItem> PlacedItems() const;
  // Changes whenever the component is switched on or Refresh()ed: what the renderer built from
  // it follows then.
  std::uint64_t revision() const { return revision_; }
  void Refresh() { revision_ = ++revisions_; }

  template <class F>
  static void ForEachOf(const Engine* engine, F&& f) {
    visuals_.ForEachOf(engine, f);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override { visuals_.Remove(this); }
  static void Reflect(ClassBuilder<Scenery>& c);

 private:
  std::uint64_t revision_ = 0;
  inline static std::uint64_t revisions_ = 0;
  inline static VisualList<Scenery> visuals_;
};

}  // namespace rt
