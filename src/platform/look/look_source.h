// A describer of what one part of the runtime shows: the kit (the rig) or the game host (the
// store's notice) registers one for its engine, and the renderer asks it when a frame is drawn,
// so that the renderer reads descriptions and never the kit's or the store's own types.
#pragma once
#include <algorithm>
#include <vector>

namespace rt {

class Engine;

// `Look` is a plain description (look/); the source fills it in `Describe`. Nothing is asked
// of a source in the headless game: it costs nothing where no frame is drawn.
template <class Look>
class LookSource {
 public:
  LookSource(const LookSource&) = delete;
  LookSource& operator=(const LookSource&) = delete;

  // Fills every field of `look` with what shows now (the renderer keeps one from frame to frame).
  virtual void Describe(Look& look) const = 0;

  // The source of `engine` registered last, or nullptr. Several engines may live in one
  // process (tests), so every read names its engine.
  static const LookSource* Of(const Engine* engine) {
    for (auto it = sources_.rbegin(); it != sources_.rend(); ++it)
      if ((*it)->engine_ == engine) return *it;
    return nullptr;
  }

 protected:
  explicit LookSource(const Engine& engine) : LookSource(&engine) {}
  // nullptr: an owner made without an engine describes nothing.
  explicit LookSource(const Engine* engine) : engine_(engine) {
    if (engine_) sources_.push_back(this);
  }
  ~LookSource() { std::erase(sources_, this); }

 private:
  const Engine* engine_;
  inline static std::vector<LookSource*> sources_;
};

}  // namespace rt
