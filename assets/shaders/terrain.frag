// The ground's pixels: the lit, fogged colour from the facet's corners.
in vec3 vColor;
out vec4 fragColor;

void main() {
  fragColor = vec4(vColor, 1.0);
}
