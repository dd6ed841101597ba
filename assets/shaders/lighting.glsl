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

vec3 Fogged(vec3 color, float distance) {
  if (fogRange.y <= fogRange.x) return color;
  float f = clamp((distance - fogRange.x) / (fogRange.y - fogRange.x), 0.0, 1.0);
  return mix(color, fogColor, f * f * (3.0 - 2.0 * f));
}
