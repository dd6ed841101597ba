// The ground: one vertex per corner of each facet (its three corners carry the facet's normal
// and shade), so each facet is lit and fogged once a corner and the pixels only pass it on.
#include "lighting.glsl"
layout(location = 0) in vec3 grid;    // column, height steps, row
layout(location = 1) in vec3 normal;  // the facet's face, upwards (a skirt: the smooth ground's)
layout(location = 2) in vec2 facet;   // the smooth ground's upward normal component, the facet's shade 0..1
uniform vec3 positionOffset;          // the world position of grid (0, 0, 0)
uniform vec3 positionScale;           // metres per column, height step and row
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 grassColor;
uniform vec3 rockColor;
uniform vec3 snowColor;
uniform vec2 rockBand;   // upward normal components where rock starts and where it is full
uniform vec2 snowBand;   // world heights where snow starts and where it is full
uniform float snowCover; // 0..1: snow at every height
out vec3 vColor;

void main() {
  vec3 position = positionOffset + grid * positionScale;
  float rock = 1.0 - smoothstep(rockBand.y, rockBand.x, facet.x);
  float snow = max(smoothstep(snowBand.x, snowBand.y, position.y), snowCover);
  float n = facet.y;
  // Snow covers the grass; steep rock shows through it, a quarter of it still white.
  vec3 ground = mix(grassColor * (0.93 + 0.14 * n), snowColor * (0.96 + 0.06 * n), snow);
  vec3 albedo = mix(ground, rockColor * (0.92 + 0.16 * n), rock * (1.0 - 0.25 * snow));
  vec3 lit = albedo * (ambientColor + lightColor * max(dot(normal, -lightDirection), 0.0));
  vColor = mix(lit, fogColor, FogAmount(distance(position, eye)));
  gl_Position = viewProjection * vec4(position, 1.0);
}
