// Synthesis of sound clips from their recipes: deterministic (seeded), mono, at the bank's rate.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/sound_clip.h"

namespace rt {

// Renders `clip`'s recipe: exactly round(length × kBankRate) samples, peak at the recipe's gain
// times kHeadroom (never full scale). The same recipe and seed give the same samples.
std::shared_ptr<const ClipSamples> SynthesiseClip(const SoundClip& clip);
// The clip's samples, synthesised now when it has none yet.
const std::shared_ptr<const ClipSamples>& SamplesOf(const SoundClip& clip);

// The loudest a clip is made, under full scale so that a sample never clips (-1 dB).
inline constexpr float kHeadroom = 0.89f;

}  // namespace rt
