// Model parts, the rifle and the strike puffs: unit solids placed by their instance's matrix,
// lit per pixel with flat normals.
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 color;
layout(location = 3) in vec4 world0;
layout(location = 4) in vec4 world1;
layout(location = 5) in vec4 world2;
layout(location = 6) in vec4 world3;
layout(location = 7) in vec4 instanceColor;
uniform mat4 viewProjection;
uniform vec3 eye;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
out float vDistance;

void main() {
  mat4 world = mat4(world0, world1, world2, world3);
  vec4 p = world * vec4(position, 1.0);
  // A part's matrix is a turn times a scale: its normals scale by the inverse, which is the
  // matrix divided by each axis's squared length.
  mat3 m = mat3(world);
  vec3 inverseSquares = vec3(1.0 / max(dot(m[0], m[0]), 1e-12), 1.0 / max(dot(m[1], m[1]), 1e-12),
                             1.0 / max(dot(m[2], m[2]), 1e-12));
  vNormal = m * (normal * inverseSquares);
  vColor = color * instanceColor.rgb;
  vWorld = p.xyz;
  vDistance = distance(p.xyz, eye);
  gl_Position = viewProjection * p;
}
