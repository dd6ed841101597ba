// Sunlight and distance fog, shared by the lit shaders (included by their fragment stage).
uniform vec3 lightDirection;  // the way the light travels, unit
uniform vec3 lightColor;
uniform vec3 ambientColor;
uniform vec3 fogColor;
uniform vec2 fogRange;        // start and end in metres; end <= start: no fog

vec3 Lit(vec3 albedo, vec3 normal) {
  float sun = max(dot(normalize(normal), -lightDirection), 0.0);
  return albedo * (ambientColor + lightColor * sun);
}

// How much fog lies over a point `distance` metres from the eye: 0 (none) to 1 (all fog).
float FogAmount(float distance) {
  if (fogRange.y <= fogRange.x) return 0.0;
  float f = clamp((distance - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
  return f * f * (3.0 - 2.0 * f);
}

vec3 Fogged(vec3 color, float distance) {
  return mix(color, fogColor, FogAmount(distance));
}
