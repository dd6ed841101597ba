// Scenery: one kind's mesh drawn once per item, turned, sized and stood at the item's place.
// Every face has its own corners with the face's normal, so lighting a corner lights the
// whole face: the colour is finished here and the fragments only pass it on.
#include "lighting.glsl"
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec4 placement;  // xyz: the foot in the world, w: scale
layout(location = 4) in vec2 turn;       // x: yaw in radians, y: shade 0..1
uniform mat4 viewProjection;
uniform vec3 eye;
out vec3 vColor;

void main() {
  float c = cos(turn.x), s = sin(turn.x);
  vec3 p = vec3(c * position.x + s * position.z, position.y, c * position.z - s * position.x);
  vec3 world = p * placement.w + placement.xyz;
  vec3 n = vec3(c * normal.x + s * normal.z, normal.y, c * normal.z - s * normal.x);
  vColor = Fogged(Lit(color * (0.86 + 0.28 * turn.y), n), distance(world, eye));
  gl_Position = viewProjection * vec4(world, 1.0);
}
