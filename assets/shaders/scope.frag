// The scope's picture over the narrowed view: black beyond the lens, a dark ring and a soft
// shadow inside its edge, and a reticle of thin cross-hairs with heavier posts and mil-dots.
uniform vec2 resolution;  // the drawable, in pixels
out vec4 fragColor;

void main() {
  float radius = 0.47 * min(resolution.x, resolution.y);
  vec2 p = (gl_FragCoord.xy - 0.5 * resolution) / radius;  // 1 at the lens's edge
  float r = length(p);
  float px = 1.0 / radius;                                  // one pixel in lens units
  // Outside the lens, and the ring round it.
  float dark = smoothstep(1.0 - px, 1.0 + px, r);
  float ring = smoothstep(0.93, 1.0, r) * 0.85;
  float shade = smoothstep(0.55, 1.0, r) * 0.45;
  // Cross-hairs: fine near the middle, heavy posts towards the edge, none in the very middle's
  // gap of the posts.
  vec2 a = abs(p);
  float fine = max(1.0 - smoothstep(0.5 * px, 1.5 * px, a.y), 1.0 - smoothstep(0.5 * px, 1.5 * px, a.x));
  float postWidth = 0.018;
  float posts = max((1.0 - smoothstep(postWidth - px, postWidth + px, a.y)) * step(0.5, a.x),
                    (1.0 - smoothstep(postWidth - px, postWidth + px, a.x)) * step(0.5, a.y) * step(p.y, 0.0));
  // Mil-dots along both hairs inside the posts.
  float dots = 0.0;
  for (int k = 1; k <= 4; ++k) {
    float at = 0.1 * float(k);
    dots = max(dots, 1.0 - smoothstep(0.011 - px, 0.011 + px, length(vec2(a.x - at, a.y))));
    dots = max(dots, 1.0 - smoothstep(0.011 - px, 0.011 + px, length(vec2(a.x, a.y - at))));
  }
  float reticle = max(fine, max(posts, dots)) * (1.0 - dark);
  float alpha = max(dark, max(ring, max(shade, reticle)));
  fragColor = vec4(vec3(0.015), alpha);
}
