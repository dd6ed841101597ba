// The low-poly solids that model parts, the rifle and the effects are drawn with: one unit mesh
// per shape, flat-shaded (each face its own vertices and normal), fitted into the cube from
// -0.5 to 0.5 on every axis, so that a part's size scales it and its colour tints it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/look/model_look.h"
#include "platform/render/mesh.h"

namespace rt::render {

// The unit mesh of `shape` (nothing for PartShape::None): white vertices, outward unit normals,
// triangles wound counter-clockwise seen from outside. Cones point up (+y); cylinders stand
// along y. `far`: the mesh for a model a few dozen pixels tall, with fewer triangles where they
// would not show (a rounded box without its bevels, an ellipsoid of fewer rings).
void BuildPartMesh(PartShape shape, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices,
                   bool far = false);

// The levels of detail: `Near`, `Far` (as above) and `Tiny`, for a solid of a far model only a
// few pixels across: four-sided cones and cylinders, an ellipsoid of two rings of four (a
// double pyramid), a plain box.
enum class MeshDetail { Near, Far, Tiny };
inline constexpr int kMeshDetails = 3;
void BuildPartMesh(PartShape shape, std::vector<Vertex>* vertices, std::vector<std::uint32_t>* indices,
                   MeshDetail detail);

}  // namespace rt::render
