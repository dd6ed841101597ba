// WAV files of sound clips: 16-bit PCM, written for people and tools to listen to and check.
#pragma once
#include <string>
#include <vector>

namespace rt {

// Writes mono `samples` (-1..1, clamped) as 16-bit PCM at `rate`; false with the reason.
bool WriteWavFile(const std::string& path, const std::vector<float>& samples, int rate, std::string* error);

// A 16-bit PCM WAV read back: its channels interleaved, as -1..1.
struct WavData {
  int rate = 0;
  int channels = 0;
  std::vector<float> samples;
  int peak = 0;  // the largest |sample| as stored (32767 is full scale)
};
// Reads a 16-bit PCM WAV file; false with the reason for anything else.
bool ReadWavFile(const std::string& path, WavData* out, std::string* error);

}  // namespace rt
