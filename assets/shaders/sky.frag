// The sky's gradient along each pixel's view ray: horizon colour low, top colour high, a little
// darker below the horizon (seen only past the ground's edge).
in vec2 ndc;
uniform mat4 inverseViewProjection;
uniform vec3 skyTop;
uniform vec3 skyHorizon;
out vec4 fragColor;

void main() {
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec4 near = inverseViewProjection * vec4(ndc, -1.0, 1.0);
  vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
  vec3 color;
  if (ray.y >= 0.0) color = mix(skyHorizon, skyTop, pow(ray.y, 0.55));
  else color = skyHorizon * (1.0 - 0.3 * clamp(-ray.y * 4.0, 0.0, 1.0));
  fragColor = vec4(color, 1.0);
}
