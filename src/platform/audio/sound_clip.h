// Sound clips: named sounds of the sound bank (assets/sounds/bank.json), each with its length
// and the synthesis recipe the windowed game renders it from at start.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset.h"

namespace rt {

// How to synthesise a clip: a waveform (or noise) with a pitch sweep, an attack/decay
// envelope, an optional low-pass, repeated `repeat` times `interval` seconds apart.
struct SoundRecipe {
  std::string wave = "sine";  // sine, square, saw, triangle, noise
  float frequency = 440;      // Hz at the start
  float frequencyEnd = 0;     // Hz at the end of each burst; 0 keeps `frequency`
  float attack = 0.005f;      // seconds
  float decay = 0.2f;         // seconds of the fall after the attack
  float gain = 0.8f;          // 0..1
  float lowpass = 0;          // cut-off in Hz; 0 for none
  int repeat = 1;
  float interval = 0;         // seconds between repeats
};

class SoundClip : public Asset {
 public:
  static constexpr const char* kAssetType = "SoundClip";
  const char* typeName() const override { return kAssetType; }

  float length = 0;  // seconds, > 0: how long a play of it lasts
  SoundRecipe recipe;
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
