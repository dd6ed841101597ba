// The scenery's meshes, its cells and their culling, and its instanced draws.
#include "platform/render/scenery_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/look/ground_look.h"
#include "platform/render/lit_program.h"

namespace rt::render {
namespace {

// Turns the scene's Scenery components into instanced draws of simple trees, rocks, bushes and
// grass. The constructor builds a mesh and its vertex array for each kind and level of detail.
// Each frame Prepare compares the components' revisions and the terrain with those it last saw,
// and calls Rebuild when they differ, which sorts the items into a grid of cells. It then copies
// the item ranges of the cells in sight into the batches' visible lists. Draw uploads those lists
// and issues one call per non-empty batch, so it shows what the last Prepare chose.
constexpr float kCellSize = 64;       // metres
// Compared with the distance to a cell's box, not to an item, so a whole cell changes mesh at
// once.
constexpr float kNearDistance = 110;  // the near meshes out to here
// Each kind's reach around its foot at scale 1 (radius, height), for the cells' bounds.
constexpr float kRadius[kSceneryKindCount] = {1.6f, 1.8f, 0.8f, 0.35f, 0.9f};
// Indexed by the kind's number, as are the tables beside it, so a change to the order of
// SceneryKind must be made in all of them.
constexpr float kHeight[kSceneryKindCount] = {4.0f, 4.6f, 0.9f, 0.5f, 1.1f};
// How far each kind shows, in detail distances (0: as far as anything shows).
constexpr float kReach[kSceneryKindCount] = {0, 0, 3, 1, 2};

// Collects a plain triangle list, three vertices to a face and no indices; corners are repeated so
// that each face can keep its own flat normal.
struct MeshBuilder {
  std::vector<Vertex> out;
  // A triangle, its normal its own face's; `inside` is a point behind the face, to turn the
  // normal outwards (and order the corners to match).
  void Face(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 color, glm::vec3 inside) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // A normal pointing towards the inside point means the corners run the wrong way round.
    // Swapping two of them flips the winding along with the normal, and Draw's face culling
    // depends on that winding.
    if (glm::dot(n, (a + b + c) / 3.0f - inside) < 0) {
      std::swap(b, c);
      n = -n;
    }
    n = glm::normalize(n);
    for (const glm::vec3& p : {a, b, c}) out.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {color.r, color.g, color.b}});
  }
  // A cone (or a prism when the top's radius is given) around the y axis.
  void Cone(int sides, float r0, float y0, float r1, float y1, glm::vec3 color, bool cap, float twist = 0) {
    // Halfway up the axis, which lies behind every side face and so serves as their inside point.
    const glm::vec3 axis{0, (y0 + y1) / 2, 0};
    for (int s = 0; s < sides; ++s) {
      const float a0 = twist + 6.2831853f * s / sides, a1 = twist + 6.2831853f * (s + 1) / sides;
      const glm::vec3 p0{r0 * std::cos(a0), y0, r0 * std::sin(a0)}, p1{r0 * std::cos(a1), y0, r0 * std::sin(a1)};
      const glm::vec3 q0{r1 * std::cos(a0), y1, r1 * std::sin(a0)}, q1{r1 * std::cos(a1), y1, r1 * std::sin(a1)};
      // With a top radius of 0 both upper corners fall on the axis, so a second triangle would
      // have no area and its normal could not be normalized; one triangle per side is enough.
      if (r1 > 0) {
        Face(p0, p1, q1, color, axis);
        Face(p0, q1, q0, color, axis);
      } else {
        Face(p0, p1, {0, y1, 0}, color, axis);
      }
      // Closes the bottom only. The inside point one unit above the base makes the cap face
      // downwards, and it is a little darker than the sides.
      if (cap) Face(p0, p1, {0, y0, 0}, color * 0.8f, {0, y0 + 1, 0});
    }
  }
  // A rounded lump: an icosahedron (or an octahedron) stretched, its corners pushed about a
  // little by a fixed pattern so that no two faces catch the light alike.
  void Lump(bool fine, glm::vec3 centre, glm::vec3 radius, glm::vec3 color, float jitter, glm::vec3 shadeTop) {
    std::vector<glm::vec3> v;
    std::vector<int> f;
    if (fine) {
      const float t = 1.618034f;
      v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
           {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
      f = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2,  10, 7, 6, 7, 1, 8,
           3, 9,  4, 3, 4, 2, 3, 2, 6, 3, 6, 8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
    } else {
      v = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
      f = {0, 2, 4, 4, 2, 1, 1, 2, 5, 5, 2, 0, 0, 4, 3, 4, 1, 3, 1, 5, 3, 5, 0, 3};
    }
    // Corners are moved before any face is made, so neighbouring faces still meet. The push
    // depends on the corner's index alone: a mesh comes out the same each time, and a jitter of 0
    // leaves it regular.
    for (std::size_t i = 0; i < v.size(); ++i) {
      const float k = 1.0f + jitter * std::sin(12.9898f * static_cast<float>(i) + 4.1f);
      v[i] = centre + glm::normalize(v[i]) * radius * k;
    }
    for (std::size_t i = 0; i + 2 < f.size(); i += 3) {
      const glm::vec3 a = v[f[i]], b = v[f[i + 1]], c = v[f[i + 2]];
      // Upper faces take more of the top shade (sunlit leaves, lichen-free rock tops).
      const float up = mathf::Clamp01(((a.y + b.y + c.y) / 3 - (centre.y - radius.y)) / (2 * radius.y));
      Face(a, b, c, glm::mix(color, shadeTop, up), centre);
    }
  }
};

}  // namespace

// Level 0 is the detailed mesh and any other level the coarse one; grass ignores the level. A
// conifer takes 42 triangles (126 vertices) at level 0, 10 for the trunk and 16 for each cone, and
// 18 triangles (54 vertices) at level 1.
std::vector<Vertex> SceneryMesh(SceneryKind kind, int level) {
  MeshBuilder m;
  const glm::vec3 bark{0.46f, 0.33f, 0.21f};
  switch (kind) {
    case SceneryKind::Conifer:
      if (level == 0) {
        m.Cone(5, 0.25f, 0.0f, 0.2f, 1.4f, bark, false);
        m.Cone(8, 1.5f, 1.1f, 0, 3.0f, {0.16f, 0.36f, 0.20f}, true);
        // The twist of 0.39 radians is about half of one side's eighth of a turn, so this cone's
        // edges fall between those of the cone below.
        m.Cone(8, 1.1f, 2.2f, 0, 4.0f, {0.19f, 0.42f, 0.23f}, true, 0.39f);
      } else {
        m.Cone(3, 0.25f, 0.0f, 0.2f, 1.3f, bark, false);
        // One cone spans the same heights, 1.1 to 4.0, as the two of level 0, so the tree keeps
        // its height when the level changes.
        m.Cone(6, 1.5f, 1.1f, 0, 4.0f, {0.17f, 0.38f, 0.21f}, true);
      }
      break;
    case SceneryKind::Broadleaf:
      m.Cone(level == 0 ? 5 : 3, 0.22f, 0.0f, 0.16f, 2.0f, bark, false);
      m.Lump(level == 0, {0, 3.0f, 0}, {1.6f, 1.35f, 1.6f}, {0.24f, 0.45f, 0.17f}, level == 0 ? 0.12f : 0.0f,
             {0.42f, 0.62f, 0.24f});
      break;
    case SceneryKind::Rock:
      m.Lump(level == 0, {0, 0.3f, 0}, {0.75f, 0.55f, 0.65f}, {0.40f, 0.39f, 0.37f}, 0.18f, {0.60f, 0.58f, 0.55f});
      break;
    case SceneryKind::Bush:
      m.Lump(level == 0, {0, 0.45f, 0}, {0.85f, 0.6f, 0.85f}, {0.20f, 0.38f, 0.14f}, 0.15f, {0.36f, 0.54f, 0.20f});
      break;
    case SceneryKind::Grass: {
      // Five blades leaning out, each seen from either side; lit as the ground under them is.
      const glm::vec3 base{0.30f, 0.50f, 0.18f}, tip{0.55f, 0.72f, 0.30f};
      for (int b = 0; b < 5; ++b) {
        const float a = 1.2566f * b + 0.3f, lean = 0.18f + 0.05f * (b % 2);
        const glm::vec3 dir{std::cos(a), 0, std::sin(a)}, side{-std::sin(a) * 0.06f, 0, std::cos(a) * 0.06f};
        const glm::vec3 p0 = dir * 0.08f - side, p1 = dir * 0.08f + side;
        const glm::vec3 top = dir * lean + glm::vec3(0, 0.42f + 0.08f * (b % 3), 0);
        // The second triangle has its base corners swapped and thus the opposite winding; with
        // back faces culled, just one of the two shows from either side.
        for (int flip = 0; flip < 2; ++flip) {
          const glm::vec3 q = flip ? p1 : p0, r = flip ? p0 : p1;
          for (const auto& [p, c] : {std::pair{q, base}, std::pair{r, base}, std::pair{top, tip}})
            m.out.push_back({{p.x, p.y, p.z}, {0, 1, 0}, {c.r, c.g, c.b}});
        }
      }
      break;
    }
  }
  return m.out;
}

SceneryRenderer::SceneryRenderer(RenderService& service) {
  std::string error;
  program_ = ShaderProgram::Load(service.files(), service.shaderDir(), "scenery", &error);
  if (!program_) service.ReportError(error);
  for (int k = 0; k < kSceneryKindCount; ++k)
    for (int l = 0; l < kSceneryLods; ++l) {
      Batch& b = batches_[k][l];
      const std::vector<Vertex> mesh = SceneryMesh(static_cast<SceneryKind>(k), l);
      b.vertexCount = static_cast<GLsizei>(mesh.size());
      glGenVertexArrays(1, &b.vao);
      glGenBuffers(1, &b.meshVbo);
      glGenBuffers(1, &b.instanceVbo);
      glBindVertexArray(b.vao);
      glBindBuffer(GL_ARRAY_BUFFER, b.meshVbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.size() * sizeof(Vertex)), mesh.data(), GL_STATIC_DRAW);
      // glVertexAttribPointer records the buffer bound at the time of the call, so the mesh's
      // attributes must be set before the instance buffer is bound below.
      BindVertexAttributes();
      glBindBuffer(GL_ARRAY_BUFFER, b.instanceVbo);
      const auto istride = static_cast<GLsizei>(sizeof(Instance));
      glEnableVertexAttribArray(3);
      // Reads four floats from x (position and scale), and location 4 reads two from yaw (yaw and
      // shade), so the order of Instance's fields matters. The divisor of 1 steps them once per
      // instance instead of once per vertex.
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, x)));
      glVertexAttribDivisor(3, 1);
      glEnableVertexAttribArray(4);
      glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, istride, reinterpret_cast<void*>(offsetof(Instance, yaw)));
      glVertexAttribDivisor(4, 1);
      glBindVertexArray(0);
    }
}

// Needs the GL context current, as the deletes are GL calls.
SceneryRenderer::~SceneryRenderer() {
  for (auto& kind : batches_)
    for (Batch& b : kind) {
      glDeleteBuffers(1, &b.instanceVbo);
      glDeleteBuffers(1, &b.meshVbo);
      glDeleteVertexArrays(1, &b.vao);
    }
}

// Counts what the last Prepare selected, whether or not Draw has run; a cell goes to a single
// level, so no item counts twice.
std::size_t SceneryRenderer::itemsDrawn() const {
  std::size_t n = 0;
  for (const auto& kind : batches_)
    for (const Batch& b : kind) n += b.visible.size();
  return n;
}

void SceneryRenderer::Rebuild(Engine& engine) {
  const GroundLook t = GroundLook::Of(&engine);
  SceneryGround ground;
  if (t) {
    ground.height = [t](float x, float z) { return t.SampleHeight({x, 0, z}); };
    ground.normal = [t](float x, float z) { return t.SampleNormal({x, 0, z}); };
    const Vector3 o = t.origin;
    ground = {ground.height, ground.normal, o.x, o.z, o.x + t.size.x, o.z + t.size.z};
  }
  std::vector<SceneryItem> items;
  Scenery::ForEachOf(&engine, [&](Scenery& s) {
    SceneryGround g = ground;
    if (!t) {  // no terrain: the recipe's area on the level of the component's object
      const float y = s.transform().position().y;
      g.height = [y](float, float) { return y; };
      g.normal = [](float, float) { return Vector3::up(); };
    }
    for (const auto& list : {PlaceScenery(s.Recipe(), g), s.PlacedItems()})
      items.insert(items.end(), list.begin(), list.end());
  });
  // Cells over the items' extent; the items sorted by cell, then kind.
  float minX = 1e30f, minZ = 1e30f, maxX = -1e30f, maxZ = -1e30f;
  for (const auto& i : items) {
    minX = std::min(minX, i.position.x);
    minZ = std::min(minZ, i.position.z);
    maxX = std::max(maxX, i.position.x);
    maxZ = std::max(maxZ, i.position.z);
  }
  // Cleared before the early return, so a scene that has lost its last item stops drawing the old
  // ones.
  instances_.clear();
  cells_.clear();
  if (items.empty()) return;
  // The extra cell holds items on the far edge: an extent of 128 gives 2 + 1 = 3 columns, and an
  // item at 128 falls in column 2. Past 512 columns, cellOf puts the remainder in the last one,
  // whose box simply grows.
  const int nx = std::clamp(static_cast<int>((maxX - minX) / kCellSize) + 1, 1, 512);
  const int nz = std::clamp(static_cast<int>((maxZ - minZ) / kCellSize) + 1, 1, 512);
  auto cellOf = [&](const SceneryItem& i) {
    const int cx = std::min(nx - 1, static_cast<int>((i.position.x - minX) / kCellSize));
    const int cz = std::min(nz - 1, static_cast<int>((i.position.z - minZ) / kCellSize));
    return cz * nx + cx;
  };
  // Makes each kind within a cell one unbroken run of instances, which the begin and end pairs
  // below rely on.
  std::stable_sort(items.begin(), items.end(), [&](const SceneryItem& a, const SceneryItem& b) {
    const int ca = cellOf(a), cb = cellOf(b);
    return ca != cb ? ca < cb : a.kind < b.kind;
  });
  cells_.resize(static_cast<std::size_t>(nx) * nz);
  instances_.reserve(items.size());
  for (const auto& i : items) {
    Cell& c = cells_[static_cast<std::size_t>(cellOf(i))];
    const int k = static_cast<int>(i.kind);
    const auto at = static_cast<std::uint32_t>(instances_.size());
    // Equal begin and end mean that the kind has no items here yet. A run at instances 40 to 42
    // sets begin to 40 once and moves end up to 43.
    if (c.begin[k] == c.end[k]) c.begin[k] = c.end[k] = at;
    c.end[k] = at + 1;
    const float r = kRadius[k] * i.scale, h = kHeight[k] * i.scale;
    // The box reaches half a radius below the foot: for the first kind at scale 2, from 1.6 below
    // to 8 above.
    c.lo = glm::min(c.lo, glm::vec3(i.position.x - r, i.position.y - 0.5f * r, i.position.z - r));
    c.hi = glm::max(c.hi, glm::vec3(i.position.x + r, i.position.y + h, i.position.z + r));
    instances_.push_back({i.position.x, i.position.y, i.position.z, i.scale, i.yaw, i.shade});
  }
  // Cells without items still have their inverted starting box. Once they are gone, a cell's index
  // no longer matches its grid place, so cellOf must not be used after this.
  std::erase_if(cells_, [](const Cell& c) { return c.lo.x > c.hi.x; });
}

void SceneryRenderer::Prepare(Engine& engine, const FrameView& view) {
  std::vector<std::uint64_t> revisions;
  Scenery::ForEachOf(&engine, [&](Scenery& s) { revisions.push_back(s.revision()); });
  const GroundLook t = GroundLook::Of(&engine);
  const std::uint64_t version = t ? t.grid->version : 0;
  const Vector3 origin = t ? t.origin : Vector3{};
  // Comparing the whole list also catches components added or removed. The origin counts because
  // instances hold world positions.
  if (revisions != revisions_ || version != terrainVersion_ || !(origin == terrainOrigin_)) {
    revisions_ = std::move(revisions);
    terrainVersion_ = version;
    terrainOrigin_ = origin;
    Rebuild(engine);
  }
  for (auto& kind : batches_)
    for (Batch& b : kind) b.visible.clear();
  for (const Cell& c : cells_) {
    const float d = BoxDistance(view.eye, c.lo, c.hi);
    if (d > view.visibleDistance || !view.frustum.BoxVisible(c.lo, c.hi)) continue;
    const int level = d > kNearDistance ? 1 : 0;
    for (int k = 0; k < kSceneryKindCount; ++k) {
      // A reach of 0 skips the distance test. At a detail distance of 90, a reach of 3 ends at 270
      // and a reach of 1 at 90, which is short of the near distance, so that kind then shows its
      // level 0 mesh only.
      if (c.begin[k] == c.end[k] || (kReach[k] > 0 && d > kReach[k] * view.detailDistance)) continue;
      auto& visible = batches_[k][level].visible;
      visible.insert(visible.end(), instances_.begin() + c.begin[k], instances_.begin() + c.end[k]);
    }
  }
}

void SceneryRenderer::Draw(Pass pass, const FrameView& view) {
  if (pass != Pass::Opaque || !program_ || cells_.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // The meshes' faces turn their corners clockwise seen from outside in our left-handed world.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  program_->Use();
  SetLitUniforms(*program_, view);
  for (auto& kind : batches_)
    for (Batch& b : kind) {
      if (b.visible.empty()) continue;
      glBindBuffer(GL_ARRAY_BUFFER, b.instanceVbo);
      // Gives the buffer a new store each frame, so the driver need not wait for draws still
      // reading the old one. The buffer's name stays the same, so the vertex array's attributes
      // remain valid.
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.visible.size() * sizeof(Instance)), b.visible.data(),
                   GL_STREAM_DRAW);
      glBindVertexArray(b.vao);
      glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertexCount, static_cast<GLsizei>(b.visible.size()));
    }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // Puts back GL's default winding; RigRenderer::Draw, later in this pass, turns culling on
  // without setting a front face.
  glFrontFace(GL_CCW);
  glDisable(GL_CULL_FACE);
}

// Order 300 draws scenery before the rig renderer's 800 within a pass.
DINO_RENDERER(SceneryRenderer, 300)

}  // namespace rt::render
