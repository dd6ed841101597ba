// Blob shadows: a quad on the ground under each creature, placed by its instance's matrix.
layout(location = 0) in vec3 position;
layout(location = 3) in vec4 world0;
layout(location = 4) in vec4 world1;
layout(location = 5) in vec4 world2;
layout(location = 6) in vec4 world3;
layout(location = 7) in vec4 instanceColor;
uniform mat4 viewProjection;
uniform vec3 eye;
out vec2 vAt;
out float vStrength;
out float vDistance;

void main() {
  vec4 p = mat4(world0, world1, world2, world3) * vec4(position, 1.0);
  vAt = position.xz * 2.0;
  vStrength = instanceColor.a;
  vDistance = distance(p.xyz, eye);
  gl_Position = viewProjection * p;
}
