// The ground: world-space grid vertices. What changes slowly across a triangle (the fog, the
// snow with height, the rock with the smooth slope) is worked out here, once a corner.
#include "lighting.glsl"
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec2 rockBand;   // upward normal components where rock starts and where it is full
uniform vec2 snowBand;   // world heights where snow starts and where it is full
uniform float snowCover; // 0..1: snow at every height
out vec3 vWorld;
out vec3 vNormal;
out vec3 vCover;  // rock (steep ground) 0..1, snow 0..1, fog 0..1

void main() {
  vWorld = position;
  vNormal = normal;
  float rock = 1.0 - smoothstep(rockBand.y, rockBand.x, normal.y);
  float snow = max(smoothstep(snowBand.x, snowBand.y, position.y), snowCover) * (1.0 - 0.75 * rock);
  vCover = vec3(rock, snow, FogAmount(distance(position, eye)));
  gl_Position = viewProjection * vec4(position, 1.0);
}
