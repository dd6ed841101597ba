// The sky's gradient along each pixel's view ray: horizon colour low, top colour high. Only
// pixels above the horizon are drawn (sky.vert); below it the frame keeps the horizon's
// colour, which is the fog's.
in vec3 ray;
uniform vec3 skyTop;
uniform vec3 skyHorizon;
out vec4 fragColor;

void main() {
  float up = max(normalize(ray).y, 0.0);
  // Bluer soon above the horizon, without a crease along it.
  float k = 1.0 - up;
  fragColor = vec4(mix(skyHorizon, skyTop, 1.0 - k * k * k), 1.0);
}
