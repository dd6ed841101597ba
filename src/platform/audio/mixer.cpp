// The mixer: channel allocation with voice stealing, distance and pan, and the mixing loop.
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

namespace rt {
namespace {

// Keeps the playing voices in a fixed array of channels and sums them into each output buffer.
// Play claims a channel in its bus's range; SetLevel and Stop just set target gains, and the next
// Mix moves the gains there and frees the channels that faded or ran out. Nothing here locks, so
// the caller must keep Mix from overlapping the other calls.
constexpr int kFadeFrames = 256;  // about 6 ms: a stopped voice ends without a click

void PanGains(float volume, float pan, float& left, float& right) {
  // Pan becomes an angle from 0 to 90 degrees. At volume 1 and pan 0.5 it is 67.5 degrees: left
  // 0.54 and right 1.31, which the cap below brings to 1.
  float a = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * std::numbers::pi_v<float>;
  left = volume * std::cos(a) * std::numbers::sqrt2_v<float>;
  right = volume * std::sin(a) * std::numbers::sqrt2_v<float>;
  // Centred sounds keep their level: both sides at `volume`, not at 0.707 of it.
  left = std::min(left, volume);
  right = std::min(right, volume);
}

}  // namespace

AudioSpatial Spatialise(Vector3 listener, Vector3 listenerRight, Vector3 source, float minDistance, float maxDistance) {
  Vector3 d = source - listener;
  float dist = d.magnitude();
  AudioSpatial s;
  // With a minDistance of 0 the division below would give volume 0 everywhere but at the listener.
  minDistance = std::max(minDistance, 0.01f);
  if (dist >= maxDistance) return {0, 0};
  // With minDistance 10, a source 40 m away gets 10 / 40 = 0.25.
  s.volume = dist <= minDistance ? 1 : minDistance / dist;
  if (dist > 1e-4f) {
    Vector3 right = listenerRight.magnitude() > 0 ? listenerRight.normalized() : Vector3::right();
    float side = Vector3::Dot(d * (1 / dist), right);
    // Close in, a sound surrounds the listener rather than sitting hard on one side.
    s.pan = side * std::min(1.0f, dist / minDistance);
  }
  return s;
}

Mixer::Mixer(int outputRate) : rate_(outputRate > 0 ? outputRate : ClipSamples::kBankRate) {}

Mixer::Channel* Mixer::Find(std::uint64_t id) {
  // Free channels carry id 0, so the test on id keeps a lookup of 0 from returning one.
  for (Channel& c : channels_)
    if (c.id == id && id != 0) return &c;
  return nullptr;
}

const Mixer::Channel* Mixer::Find(std::uint64_t id) const { return const_cast<Mixer*>(this)->Find(id); }

bool Mixer::Play(std::uint64_t id, const MixerVoice& v) {
  if (paused_ || id == 0 || !v.samples || v.samples->data.empty()) return false;
  const bool music = v.bus == AudioBus::Music;
  // Effects own the first kEffectChannels entries and music the rest, so neither bus can steal
  // from the other.
  auto first = channels_.begin() + (music ? kEffectChannels : 0);
  auto last = music ? channels_.end() : channels_.begin() + kEffectChannels;
  Channel* slot = nullptr;
  for (auto it = first; it != last && !slot; ++it)
    if (it->id == 0) slot = &*it;
  if (!slot) {
    // Steal: the least important, then the oldest; a fading voice is nearly gone already.
    for (auto it = first; it != last; ++it) {
      if (!slot) {
        slot = &*it;
        continue;
      }
      // The smallest key loses its channel: fading before sounding, then the highest priority
      // number, then the lowest order. Of (128, order 5), (200, order 9) and (200, order 7), the
      // last is taken.
      auto key = [](const Channel& c) { return std::tuple(!c.fading, -c.priority, c.order); };
      if (key(*it) < key(*slot)) slot = &*it;
    }
    // Equal priorities still steal: against a victim at 128, a new voice at 128 gets the channel
    // and one at 200 is refused.
    if (!slot->fading && slot->priority < v.priority) return false;
  }
  Channel& c = *slot;
  c = Channel{};
  c.id = id;
  c.samples = v.samples;
  // Bank samples to advance per output frame: 2 for pitch 2 when both rates match. The floor keeps
  // it above zero, so a voice that does not loop reaches its end.
  c.step = static_cast<double>(std::max(v.pitch, 0.01f)) * ClipSamples::kBankRate / rate_;
  c.loop = v.loop;
  c.priority = v.priority;
  c.bus = v.bus;
  c.order = ++order_;
  PanGains(v.volume, v.pan, c.targetLeft, c.targetRight);
  c.left = c.targetLeft, c.right = c.targetRight;  // a shot's attack must not be softened
  return true;
}

void Mixer::Stop(std::uint64_t id) {
  if (Channel* c = Find(id)) {
    c->fading = true;
    c->targetLeft = c->targetRight = 0;
  }
}

void Mixer::SetLevel(std::uint64_t id, float volume, float pan) {
  // A fading voice is left alone, or the new targets would undo the zeros set by Stop.
  if (Channel* c = Find(id); c && !c->fading) PanGains(volume, pan, c->targetLeft, c->targetRight);
}

void Mixer::SetPaused(bool paused) {
  // The channels are emptied, not held, so clearing the pause resumes nothing; voices have to be
  // played again.
  if (paused)
    for (Channel& c : channels_) c = Channel{};
  paused_ = paused;
}

void Mixer::SetBusVolume(AudioBus bus, float volume) {
  busVolume_[bus == AudioBus::Music] = std::clamp(volume, 0.0f, 1.0f);
}

bool Mixer::IsPlaying(std::uint64_t id) const {
  const Channel* c = Find(id);
  return c && !c->fading;
}

int Mixer::playingCount() const {
  return static_cast<int>(
      std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.id && !c.fading; }));
}

void Mixer::MixChannel(Channel& c, int frames) {
  const std::vector<std::int16_t>& d = c.samples->data;
  constexpr float kStep = ClipSamples::kStep;
  const double size = static_cast<double>(d.size());
  const float bus = busVolume_[c.bus == AudioBus::Music];
  // Gains glide to their targets over the buffer (a fade-out over kFadeFrames at most).
  const int glide = c.fading ? std::min(frames, kFadeFrames) : frames;
  float l = c.left * bus, r = c.right * bus;
  const float dl = (c.targetLeft * bus - l) / static_cast<float>(glide),
              dr = (c.targetRight * bus - r) / static_cast<float>(glide);
  float* out = scratch_.data();
  double pos = c.pos;
  const int n = c.fading ? glide : frames;
  for (int f = 0; f < n; ++f) {
    if (pos >= size) {
      if (!c.loop) {
        c.id = 0;
        break;
      }
      // Keeps the fraction, so a loop does not drift: at size 1000, position 1001.5 becomes 1.5.
      pos = std::fmod(pos, size);
    }
    const std::size_t i = static_cast<std::size_t>(pos);
    const float frac = static_cast<float>(pos - static_cast<double>(i));
    const float a = static_cast<float>(d[i]) * kStep;
    // The sample after the last is the first one for a loop, which joins the seam, and silence
    // otherwise.
    const float b = static_cast<float>(i + 1 < d.size() ? d[i + 1] : (c.loop ? d[0] : std::int16_t{0})) * kStep;
    const float s = a + (b - a) * frac;
    if (f < glide) l += dl, r += dr;
    out[2 * f] += s * l;
    out[2 * f + 1] += s * r;
    pos += c.step;
  }
  c.pos = pos;
  // Set exactly, so rounding from the many small additions does not carry into the next buffer.
  c.left = c.targetLeft, c.right = c.targetRight;
  if (c.fading || c.id == 0) c = Channel{};
}

void Mixer::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  framesMixed_ += static_cast<std::uint64_t>(frames);
  // MixChannel adds to this buffer, so it has to be zeroed first; while paused it stays zero and
  // silence is written.
  scratch_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
  if (!paused_)
    for (Channel& c : channels_)
      if (c.id) MixChannel(c, frames);
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    // Loud voices can sum past full scale; a sum of 1.6 is held at 1 and written as 32767 instead
    // of overflowing 16 bits.
    float v = std::clamp(scratch_[i], -1.0f, 1.0f);
    out[i] = static_cast<std::int16_t>(std::lrint(v * 32767.0f));
  }
}

}  // namespace rt
