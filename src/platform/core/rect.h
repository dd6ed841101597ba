// Axis-aligned rectangles on the screen, in pixels or canvas units: what widgets, ads and the
// renderer's quads are placed by.
#pragma once
#include "platform/core/math.h"

namespace rt {

// An axis-aligned rectangle; x, y is its bottom-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Left and bottom edges inside, right and top edges outside, so neighbours never share a point.
  bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect&) const = default;
};

}  // namespace rt
