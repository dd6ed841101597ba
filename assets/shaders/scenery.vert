// Scenery: one kind's mesh drawn once per item, turned, sized and stood at the item's place.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec4 placement;  // xyz: the foot in the world, w: scale
layout(location = 4) in vec2 turn;       // x: yaw in radians, y: shade 0..1
uniform mat4 viewProjection;
uniform vec3 eye;
out vec3 vNormal;
out vec3 vColor;
out float vDistance;

void main() {
  float c = cos(turn.x), s = sin(turn.x);
  vec3 p = vec3(c * position.x + s * position.z, position.y, c * position.z - s * position.x);
  vec3 world = p * placement.w + placement.xyz;
  vNormal = vec3(c * normal.x + s * normal.z, normal.y, c * normal.z - s * normal.x);
  vColor = color * (0.86 + 0.28 * turn.y);
  vDistance = distance(world, eye);
  gl_Position = viewProjection * vec4(world, 1.0);
}
