// The screen's shapes with smooth one-pixel edges: rounded boxes (kind 0), glyphs from the
// atlas (1), discs and rings (2) and dials filled clockwise from the top (3). shape holds
// the half width, half height, corner or inner radius and kind; vLocal is the point from
// the shape's centre in pixels.
in vec2 vUv;
in vec2 vLocal;
in vec4 vShape;
in vec4 vColor;
uniform sampler2D atlas;
out vec4 fragColor;

float BoxDistance(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
  float kind = vShape.w;
  float coverage;
  if (kind < 0.5) {
    coverage = clamp(0.5 - BoxDistance(vLocal, vShape.xy, vShape.z), 0.0, 1.0);
  } else if (kind < 1.5) {
    coverage = texture(atlas, vUv).r;
  } else {
    float d = length(vLocal);
    coverage = clamp(vShape.x - d + 0.5, 0.0, 1.0);
    if (vShape.z > 0.0) coverage *= clamp(d - vShape.z + 0.5, 0.0, 1.0);
    if (kind > 2.5) {
      float angle = atan(vLocal.x, vLocal.y);  // 0 at the top, growing clockwise
      if (angle < 0.0) angle += 6.2831853;
      coverage *= clamp((vUv.x * 6.2831853 - angle) * max(d, 1.0) + 0.5, 0.0, 1.0);
    }
  }
  fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
