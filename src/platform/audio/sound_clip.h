// Sound clips: named sounds of the sound bank (assets/sounds/bank.json), each with its length,
// the synthesis recipe it is rendered from and, once synthesised, its samples.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"

namespace rt {

// One layer of a recipe: a waveform (or noise) with a pitch sweep and harmonics, shaped by an
// attack/hold/decay envelope and filters, played `repeat` times `interval` seconds apart.
struct SoundLayer {
  std::string wave = "sine";    // sine, square, saw, triangle, noise
  float frequency = 440;        // Hz at the start of each burst
  float frequencyEnd = 0;       // Hz at the end of each burst; 0 keeps `frequency`
  int harmonics = 1;            // partials of a sine: n = 1..harmonics at 1/n
  float attack = 0.005f;        // seconds of the rise
  float hold = 0;               // seconds at full level after the attack
  float decay = 0.2f;           // seconds of the fall to silence
  float gain = 1;               // 0..1, relative to the recipe's other layers
  float delay = 0;              // seconds from the clip's start to the first burst
  float lowpass = 0;            // cut-off in Hz at the start of each burst; 0 for none
  float lowpassEnd = 0;         // cut-off at the end of each burst; 0 keeps `lowpass`
  float highpass = 0;           // cut-off in Hz; 0 for none
  std::vector<float> formants;  // band-pass centres in Hz (a vowel-like resonance), at most 4
  float formantShift = 1;       // the formants' factor at the end of each burst (1 keeps them)
  float resonance = 4;          // the formants' Q
  float vibrato = 0;            // Hz of the pitch wobble
  float vibratoDepth = 0;       // semitones
  float tremolo = 0;            // Hz of the level wobble (a growl's rasp at 20..60 Hz)
  float tremoloDepth = 0;       // 0..1
  float drive = 0;              // soft saturation, 0 for none
  float jitter = 0;             // 0..1: each burst's pitch and level vary by this share (seeded)
  int repeat = 1;
  float interval = 0;      // seconds between bursts
  std::vector<int> notes;  // semitones from `frequency`, one per burst in turn (a tune)
};

// How to synthesise a clip: its layers, summed, then an echo, scaled so that the loudest
// sample is `gain` (under full scale), and for a loop the end blended into the start.
struct SoundRecipe {
  std::vector<SoundLayer> layers;  // empty: one default layer
  float gain = 0.8f;               // 0..1: the clip's peak level
  std::uint32_t seed = 0;          // noise and jitter; 0 derives one from the clip's name
  float echo = 0;                  // seconds between echoes; 0 for none
  float echoFeedback = 0.3f;       // 0..0.9: each echo's level relative to the one before
  bool loop = false;               // made to repeat seamlessly
};

// Samples of a synthesised clip: mono at kBankRate in 16 bits, what the device plays (floats
// would take twice the memory: 17 MB for the shipped bank's 99 seconds).
struct ClipSamples {
  static constexpr int kBankRate = 44100;
  static constexpr float kStep = 1.0f / 32767.0f;  // one step of a sample, of full scale
  std::vector<std::int16_t> data;
  // Sample i as -1..1.
  float at(std::size_t i) const { return static_cast<float>(data[i]) * kStep; }
  // A sample -1..1 (clamped) to its nearest step.
  static std::int16_t Step(float v);
};

class SoundClip : public Asset {
 public:
  static constexpr const char* kAssetType = "SoundClip";
  const char* typeName() const override { return kAssetType; }

  float length = 0;  // seconds, > 0: how long a play of it lasts
  SoundRecipe recipe;
  // Filled when the bank is synthesised (a mixer opens, the bank is exported); empty headless.
  mutable std::shared_ptr<const ClipSamples> samples;
};

// Reads a sound bank: {"clips": [{"name", "length", "recipe": {...}}, ...]} and appends its
// clips to `out`. False with "<file>: <JSON pointer>: <what was expected>" in `error` on bad
// syntax, an unknown or repeated key, a wrong type or a number out of its range; `out` is
// untouched then.
bool ParseSoundBank(const std::string& text, const std::string& displayName,
                    std::vector<std::unique_ptr<SoundClip>>& out, std::string* error);
// The same from the file at `path` (messages name it by `path`).
bool LoadSoundBankFile(const std::string& path, std::vector<std::unique_ptr<SoundClip>>& out, std::string* error);

}  // namespace rt
