// The recorder (written as the session goes), the restore of a recording's start and the
// playback backend.
#include "platform/replay/recorder.h"
#include "platform/core/engine.h"

#include <cerrno>
#include <cstring>
#include <variant>

#include "platform/core/random.h"
#include "platform/core/statics.h"
#include "platform/prefs/prefs.h"

namespace rt {
namespace {
// What a kill loses at most: the buffer goes to the file at this size or after this many
// seconds of frames, whichever comes first (and at the end).
constexpr std::size_t kFlushBytes = 16 * 1024;
constexpr float kFlushSeconds = 0.5f;
}  // namespace

// Gathers what RestoreStart later sets back. Without an input service the screen and held fields
// keep their defaults. A number is stored as text with its kind beside it, so both kinds of stored
// value share one list.
Recording CaptureStart(Engine& engine, const std::string& scene, const std::vector<std::string>& storeKeys) {
  Recording r;
  r.scene = scene;
  r.random = Random::State();
  r.clock = engine.clock();
  if (auto* input = engine.GetService<InputService>()) {
    r.screenWidth = input->screenWidth();
    r.screenHeight = input->screenHeight();
    r.pixelDensity = input->pixelDensity();
    r.held = input->Held();
  }
  for (const std::string& key : storeKeys) {
    const std::optional<PrefValue> v = Prefs::Store().Peek(key);
    if (!v) continue;
    if (const int* n = std::get_if<int>(&*v))
      r.values.push_back({Recording::Value::Kind::Int, key, std::to_string(*n)});
    else r.values.push_back({Recording::Value::Kind::Text, key, std::get<std::string>(*v)});
  }
  for (const Statics::Entry& e : Statics::All()) {
    std::string text;
    if (Statics::Get(e.name, &text)) r.values.push_back({Recording::Value::Kind::Static, e.name, std::move(text)});
  }
  return r;
}

Recorder::~Recorder() { Abandon(); }

// A running recording is abandoned before the new file is opened, so a failed open leaves the
// recorder stopped, with the path and the system's reason in `error`.
bool Recorder::Start(Engine& engine, const std::string& path, const Recording& start, std::string* error) {
  Abandon();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    if (error) *error = path + ": " + std::strerror(errno);
    return false;
  }
  file_ = f;
  engine_ = &engine;
  frames_ = 0;
  unwritten_ = 0;
  pending_.clear();
  marks_.clear();
  buffer_ = RecordingHeader(start);
  Write(true);
  if (auto* input = engine.GetService<InputService>()) input->SetListener(this);
  return true;
}

// Closes one frame: the events and marks gathered since the last step go under this step's line,
// then both lists are emptied for the next frame.
void Recorder::OnInputStep() {
  if (!file_) return;
  const float step = engine_->frameStep();
  AppendFrame(buffer_, step, marks_, pending_);
  pending_.clear();
  marks_.clear();
  ++frames_;
  unwritten_ += step;
  Write(false);
}

void Recorder::Write(bool force) {
  if (!file_ || buffer_.empty()) return;
  // With small frames at 60 a second, the time bound triggers a write about every 30 frames.
  if (!force && buffer_.size() < kFlushBytes && unwritten_ < kFlushSeconds) return;
  // A failed write (a full disk) ends the recording: the game goes on unrecorded.
  if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size() || std::fflush(file_) != 0) Stop();
  buffer_.clear();
  unwritten_ = 0;
}

// The outcome has to be written before Stop, which clears the buffer.
void Recorder::Finish(const Recording::Outcome& outcome) {
  if (!file_) return;
  buffer_ += OutcomeLine(outcome);
  Write(true);
  Stop();
}

void Recorder::Abandon() {
  if (!file_) return;
  Write(true);
  Stop();
}

void Recorder::Stop() {
  // Only while recording: once stopped the engine may be going (its services are destroyed).
  if (!file_) return;
  // Another listener may have been set since Start; that one is left in place.
  if (auto* input = engine_->GetService<InputService>(); input && input->listener() == this)
    input->SetListener(nullptr);
  std::fclose(file_);
  file_ = nullptr;
  engine_ = nullptr;
  buffer_.clear();
  pending_.clear();
  marks_.clear();
}

// Stops at the first static that is refused, and what was set before it stays set. An Int value's
// text must fit an int, since std::stoi throws otherwise; ParseRecording has checked this for a
// recording read from a file.
bool RestoreStart(Engine& engine, const Recording& r, std::string* error) {
  for (const Recording::Value& v : r.values) {
    switch (v.kind) {
      case Recording::Value::Kind::Int: Prefs::SetInt(v.name, std::stoi(v.text)); break;
      case Recording::Value::Kind::Text: Prefs::SetString(v.name, v.text); break;
      case Recording::Value::Kind::Static: {
        std::string why;
        if (!Statics::SetInRange(v.name, v.text, &why)) {
          if (error) *error = "the recording's static " + v.name + " cannot be set here: " + why;
          return false;
        }
        break;
      }
    }
  }
  Random::SetState(r.random);
  engine.RestoreClock(r.clock);
  if (auto* input = engine.GetService<InputService>()) {
    input->SetScreenSize(r.screenWidth, r.screenHeight);
    input->SetPixelDensity(r.pixelDensity);
    input->PresetHeld(r.held);
  }
  return true;
}

// Each poll moves on one frame, even when events are refused, so playback keeps step with the
// recording; after the last frame it does nothing. Only the first refusal's reason is kept, with
// frames counted from 1. The recording is held by reference and must outlive the backend.
void PlaybackBackend::Poll(InputService& input) {
  if (next_ >= r_.frames.size()) return;
  for (const InputEvent& e : r_.Events(next_)) {
    std::string why;
    if (!input.Push(e, &why) && refused_++ == 0) firstRefusal_ = "frame " + std::to_string(next_ + 1) + ": " + why;
  }
  ++next_;
}

}  // namespace rt
