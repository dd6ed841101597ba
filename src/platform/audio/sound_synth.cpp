// Sound synthesis: layers of oscillators and noise through envelopes, sweeps and filters.
#include "platform/audio/sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace rt {
namespace {

constexpr float kRate = ClipSamples::kBankRate;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr int kTable = 2048;   // one cycle of a sine with its harmonics
constexpr int kCoefStep = 16;  // samples between recomputed coefficients of a sweeping filter

// Small, fast and seedable: noise and jitter must not touch the game's own random source.
struct Rng {
  std::uint32_t s;
  explicit Rng(std::uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
  float Signed() { return Unit() * 2 - 1; }
};

std::uint32_t NameSeed(const std::string& name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return h;
}

// A second-order section (RBJ cookbook), transposed direct form II.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
  void LowPass(float hz, float q) { Set(hz, q, 0); }
  void HighPass(float hz, float q) { Set(hz, q, 1); }
  void BandPass(float hz, float q) { Set(hz, q, 2); }
  void Set(float hz, float q, int kind) {
    hz = std::clamp(hz, 10.0f, kRate * 0.49f);
    float w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
    float a0 = 1 + alpha;
    if (kind == 0) b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
    else if (kind == 1) b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
    else b0 = alpha, b1 = 0, b2 = -alpha;
    b0 /= a0, b1 /= a0, b2 /= a0;
    a1 = -2 * c / a0, a2 = (1 - alpha) / a0;
  }
  float operator()(float x) {
    float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// A sine by rotation: one multiply-add per sample instead of a call to sin.
struct Rotor {
  float c = 1, s = 0, wc = 1, ws = 0;
  explicit Rotor(float hz) : wc(std::cos(kTwoPi * hz / kRate)), ws(std::sin(kTwoPi * hz / kRate)) {}
  float Next() {
    float v = s;
    float nc = c * wc - s * ws;
    s = s * wc + c * ws;
    c = nc;
    return v;
  }
  void Renormalise() {
    float m = 1 / std::sqrt(c * c + s * s);
    c *= m, s *= m;
  }
};

// Attack, hold, decay; the reciprocals are worked out once per layer, not per sample.
struct Envelope {
  float attack, holdEnd, decayEnd, invAttack, invDecay;
  explicit Envelope(const SoundLayer& l)
      : attack(l.attack),
        holdEnd(l.attack + l.hold),
        decayEnd(l.attack + l.hold + l.decay),
        invAttack(l.attack > 0 ? 1 / l.attack : 0),
        invDecay(l.decay > 0 ? 1 / l.decay : 0) {}
  float operator()(float t) const {
    if (t < attack) return t * invAttack;
    if (t < holdEnd) return 1;
    if (t >= decayEnd) return 0;
    float u = (decayEnd - t) * invDecay;
    return u * u;  // reaches exactly 0: a burst ends without a click
  }
};

// Adds one layer into `out` (`n` samples may run past the clip for a loop's blend).
void RenderLayer(const SoundLayer& l, std::uint32_t seed, std::vector<float>& out) {
  Rng rng(seed);
  const int n = static_cast<int>(out.size());
  std::array<float, kTable + 1> table{};
  const bool tonal = l.wave != "noise";
  if (l.wave == "sine") {
    float norm = 0;
    for (int h = 1; h <= l.harmonics; ++h) norm += 1.0f / static_cast<float>(h);
    for (int i = 0; i <= kTable; ++i) {
      float v = 0;
      for (int h = 1; h <= l.harmonics; ++h)
        v += std::sin(kTwoPi * static_cast<float>(h * i) / kTable) / static_cast<float>(h);
      table[static_cast<std::size_t>(i)] = v / norm;
    }
  }
  const int shape = l.wave == "sine" ? 0 : l.wave == "square" ? 1 : l.wave == "saw" ? 2 : l.wave == "triangle" ? 3 : 4;
  const float burst = l.attack + l.hold + l.decay;
  for (int b = 0; b < l.repeat; ++b) {
    const float start = l.delay + static_cast<float>(b) * l.interval;
    const int first = static_cast<int>(std::lround(start * kRate));
    if (first >= n) break;
    const int count = std::min(n - first, static_cast<int>(std::ceil(burst * kRate)));
    if (count <= 0) continue;
    // Each burst's own pitch and level: its note and its seeded jitter.
    float factor = l.notes.empty()
                       ? 1.0f
                       : std::exp2(static_cast<float>(l.notes[static_cast<std::size_t>(b) % l.notes.size()]) / 12.0f);
    factor *= 1 + l.jitter * 0.2f * rng.Signed();
    const float level = l.gain * (1 - l.jitter * 0.5f * rng.Unit());
    const float f0 = l.frequency * factor, f1 = (l.frequencyEnd > 0 ? l.frequencyEnd : l.frequency) * factor;
    const float lp0 = l.lowpass, lp1 = l.lowpassEnd > 0 ? l.lowpassEnd : l.lowpass;
    Biquad lp, hp;
    std::array<Biquad, 4> formant;
    if (l.highpass > 0) hp.HighPass(l.highpass, 0.707f);
    const float drive = l.drive > 0 ? std::tanh(l.drive) : 1;
    float phase = 0;
    // Sweeps are exponential: a constant ratio per sample.
    const float steps = std::max(1.0f, burst * kRate);
    const float fStep = std::pow(f1 / f0, 1 / steps);
    float inc = f0 / kRate;  // cycles per sample
    Rotor vib(l.vibrato), trem(l.tremolo);
    const Envelope envelope(l);
    const float vibDepth = std::exp2(l.vibratoDepth / 12.0f) - 1;
    const float invBurst = burst > 0 ? 1 / burst : 0;
    for (int i = 0, coef = 0; i < count; ++i, --coef) {
      const float t = static_cast<float>(i) * (1 / kRate);
      if (coef <= 0) {
        coef = kCoefStep;
        const float u = t * invBurst;
        // Filters that do not sweep are set once; sweeping ones follow the burst.
        if (lp0 > 0 && (i == 0 || lp1 != lp0)) lp.LowPass(lp0 * std::pow(lp1 / lp0, u), 0.707f);
        if (i == 0 || l.formantShift != 1) {
          float shift = std::pow(l.formantShift, u);
          for (std::size_t k = 0; k < l.formants.size(); ++k) formant[k].BandPass(l.formants[k] * shift, l.resonance);
        }
        vib.Renormalise();
        trem.Renormalise();
      }
      float x;
      if (tonal) {
        float step = inc;
        inc *= fStep;
        if (l.vibrato > 0) step *= 1 + vibDepth * vib.Next();
        phase += step;
        if (phase >= 1) phase -= 1;  // a step is under one cycle: frequencies stay below the rate
        switch (shape) {
          case 0: {
            float p = phase * kTable;
            int k = static_cast<int>(p);
            float fr = p - static_cast<float>(k);
            x = table[static_cast<std::size_t>(k)] +
                (table[static_cast<std::size_t>(k) + 1] - table[static_cast<std::size_t>(k)]) * fr;
            break;
          }
          case 1: x = phase < 0.5f ? 1.0f : -1.0f; break;
          case 2: x = 2 * phase - 1; break;
          default: x = 1 - 4 * std::abs(phase - 0.5f); break;
        }
      } else {
        x = rng.Signed();
      }
      if (l.highpass > 0) x = hp(x);
      if (lp0 > 0) x = lp(x);
      if (!l.formants.empty()) {
        float sum = 0;
        for (std::size_t k = 0; k < l.formants.size(); ++k) sum += formant[k](x) / static_cast<float>(k + 1);
        x = sum;
      }
      if (l.drive > 0) x = std::tanh(l.drive * x) / drive;
      float env = envelope(t) * level;
      if (l.tremolo > 0) env *= 1 - l.tremoloDepth * 0.5f * (1 - trem.Next());
      out[static_cast<std::size_t>(first + i)] += x * env;
    }
  }
}

}  // namespace

std::int16_t ClipSamples::Step(float v) {
  return static_cast<std::int16_t>(std::lrint(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

std::shared_ptr<const ClipSamples> SynthesiseClip(const SoundClip& clip) {
  const SoundRecipe& r = clip.recipe;
  const int n = std::max(1, static_cast<int>(std::lround(clip.length * kRate)));
  // A loop is rendered a little longer and its overrun blended into its start, so that the
  // seam carries on what the sound was doing.
  const int blend = r.loop ? std::min(n / 4, static_cast<int>(0.25f * kRate)) : 0;
  std::vector<float> buf(static_cast<std::size_t>(n + blend), 0.0f);
  const std::uint32_t seed = r.seed ? r.seed : NameSeed(clip.name());
  std::vector<SoundLayer> one(1);
  const std::vector<SoundLayer>& layers = r.layers.empty() ? one : r.layers;
  for (std::size_t i = 0; i < layers.size(); ++i)
    RenderLayer(layers[i], seed + 0x9E3779B9u * static_cast<std::uint32_t>(i + 1), buf);
  if (r.echo > 0) {
    // Damped echoes: each repeat darker than the last, like a report rolling off hills.
    const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(r.echo * kRate));
    float damp = 0;
    for (std::size_t i = d; i < buf.size(); ++i) {
      damp += 0.35f * (buf[i - d] - damp);
      buf[i] += r.echoFeedback * damp;
    }
  }
  for (int i = 0; i < blend; ++i) {
    float w = std::sin(0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(blend));
    buf[static_cast<std::size_t>(i)] = buf[static_cast<std::size_t>(i)] * w +
                                       buf[static_cast<std::size_t>(n + i)] * std::sqrt(std::max(0.0f, 1 - w * w));
  }
  buf.resize(static_cast<std::size_t>(n));
  float peak = 0;
  for (float v : buf) peak = std::max(peak, std::abs(v));
  if (peak > 0) {
    const float scale = r.gain * kHeadroom / peak;
    for (float& v : buf) v *= scale;
  }
  auto out = std::make_shared<ClipSamples>();
  out->data.reserve(buf.size());
  for (float v : buf) out->data.push_back(ClipSamples::Step(v));
  return out;
}

const std::shared_ptr<const ClipSamples>& SamplesOf(const SoundClip& clip) {
  if (!clip.samples) clip.samples = SynthesiseClip(clip);
  return clip.samples;
}

}  // namespace rt
