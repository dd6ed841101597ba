// The sky's gradient along each pixel's view ray: horizon colour low, top colour high. Below
// the horizon (seen only past the ground's edge, or where fog hides the distant ground) it
// keeps the horizon's colour, which is the fog's.
in vec3 ray;
uniform vec3 skyTop;
uniform vec3 skyHorizon;
out vec4 fragColor;

void main() {
  float up = max(normalize(ray).y, 0.0);
  fragColor = vec4(mix(skyHorizon, skyTop, sqrt(up)), 1.0);
}
