// The recording's text form: writing it, and reading it back with every line checked.
#include "platform/replay/recording.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <unordered_map>

#include "platform/core/number_text.h"

namespace rt {
namespace {

// Turns a session into lines of space-separated words and back. Writing is split into pieces so a
// live session can be saved as it goes: RecordingHeader, an AppendFrame for each frame, then
// OutcomeLine; FormatRecording joins the same pieces for a recording in memory. Reading goes from
// ReadRecording through ParseRecording to Reader, which takes header, frames and outcome in that
// order and stops at the first bad line. In memory the frames share one list of entries and one
// table of names, and a frame holds only its step and the index of its first entry.
constexpr std::string_view kMagic = "dinoscope-replay";

// Names and texts as one token: backslash, space and control bytes escaped.
std::string Escape(std::string_view s) {
  std::string out;
  // An empty token would be refused on reading, so empty text gets a mark of its own. It cannot be
  // mistaken for a real backslash and 0, because a real backslash is doubled.
  if (s.empty()) return "\\0";
  // Read as unsigned so that UTF-8 bytes of 0x80 and up are not negative and do not pass the
  // control byte test; they are copied unchanged.
  for (unsigned char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == ' ') out += "\\s";
    else if (c < 0x20 || c == 0x7f) {
      // Room for the backslash, the x, two digits and the closing zero: a tab becomes \x09.
      char b[5];
      std::snprintf(b, sizeof b, "\\x%02x", c);
      out += b;
    } else out += static_cast<char>(c);
  }
  return out;
}

// Reverses Escape, and refuses an unknown escape or a backslash at the end. Any two hex digits are
// taken after \x, so \x41 reads as A although Escape would write the letter itself. On failure
// `out` may hold part of the text.
bool Unescape(std::string_view s, std::string* out) {
  out->clear();
  if (s == "\\0") return true;
  if (s.empty()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out->push_back(s[i]);
      continue;
    }
    if (++i >= s.size()) return false;
    if (s[i] == '\\') out->push_back('\\');
    else if (s[i] == 's') out->push_back(' ');
    else if (s[i] == 'x' && i + 2 < s.size()) {
      // Here i stands on the x. Comparing r.ptr with the end of both digits refuses \x4g, where
      // the conversion stops after one; afterwards i moves to the last digit and the loop steps
      // past it.
      unsigned v = 0;
      auto r = std::from_chars(s.data() + i + 1, s.data() + i + 3, v, 16);
      if (r.ec != std::errc() || r.ptr != s.data() + i + 3) return false;
      out->push_back(static_cast<char>(v));
      i += 2;
    } else return false;
  }
  return true;
}

// The shortest text that reads back to the same bits.
template <class T>
void Put(std::string& out, T v) {
  char b[40];
  std::to_chars_result r;
  if constexpr (std::is_floating_point_v<T>) r = ToChars(b, b + sizeof b, v);
  else r = std::to_chars(b, b + sizeof b, v);
  out.append(b, r.ptr);
}
std::string F(float v) {
  std::string s;
  Put(s, v);
  return s;
}
std::string D(double v) {
  std::string s;
  Put(s, v);
  return s;
}

// The word that opens an event's line, part of the file format: changing one makes existing
// recordings unreadable. EventLine uses this table for touches with a position and for the
// pointer, but spells tc, kd, ku and ax itself, so those must be changed in both places.
const char* EventWord(InputEvent::Kind k) {
  using K = InputEvent::Kind;
  switch (k) {
    case K::TouchDown: return "td";
    case K::TouchMove: return "tm";
    case K::TouchUp: return "tu";
    case K::TouchCancel: return "tc";
    case K::PointerDown: return "pd";
    case K::PointerMove: return "pm";
    case K::PointerUp: return "pu";
    case K::KeyDown: return "kd";
    case K::KeyUp: return "ku";
    case K::Axis: return "ax";
  }
  return "?";
}

// ---- reading

template <class T>
bool Whole(std::string_view s, T* v) {
  if (s.empty()) return false;
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) r = FromChars(s.data(), s.data() + s.size(), *v);
  else r = std::from_chars(s.data(), s.data() + s.size(), *v);
  // The number must use up the whole text: 12x stops at the x and is refused, as is a value too
  // large for the type.
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  if constexpr (std::is_floating_point_v<T>) return std::isfinite(*v);
  return true;
}

// Two spaces in a row give an empty token between them, which later checks count or refuse. The
// result has at least one token, so callers may read t[0] without a test. The views point into the
// caller's text and last only as long as it does.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t from = 0;
  while (true) {
    std::size_t sp = line.find(' ', from);
    out.push_back(line.substr(from, sp == std::string_view::npos ? std::string_view::npos : sp - from));
    if (sp == std::string_view::npos) break;
    from = sp + 1;
  }
  return out;
}

// One pass over the text that checks and fills together. pos_ is where the next line starts, line_
// is the line in hand for messages, values_ counts held inputs and stored values, and inFrame_
// counts the newest frame's entries. After a failure the recording is left partly filled, so
// ParseRecording gives it one of its own.
class Reader {
 public:
  Reader(std::string_view text, Recording* r, std::string* error) : text_(text), r_(r), error_(error) {}

  // True only when the first line, the header, the "hunt" line that closes it and the outcome were
  // all read, with nothing after the outcome. `header` and `ended` each change once, so the stages
  // cannot repeat or swap.
  bool Run() {
    if (text_.size() > Recording::kMaxFileBytes)
      return Fail("larger than " + std::to_string(Recording::kMaxFileBytes >> 20) + " MB");
    // Room for what the lines can hold, taken once: growing by doubling would need up to three
    // times the room at the moment of a copy.
    // Only lines of 3 bytes and more are counted (no shorter one is taken), so the room is at
    // most four entries' worth of the file's bytes even for a file of empty lines.
    std::size_t lines = 0, frameLines = 0;
    // Counts lines without checking them. Lines "f 0.5", "m a" and an empty one give 2 lines and 1
    // frame line, so room for one frame and one entry. Header lines are counted as entries too,
    // which only makes the room slightly larger.
    for (std::size_t from = 0; from < text_.size();) {
      const auto* nl = static_cast<const char*>(std::memchr(text_.data() + from, '\n', text_.size() - from));
      if (!nl) break;
      const std::size_t end = static_cast<std::size_t>(nl - text_.data());
      if (end - from >= 3) {
        ++lines;
        if (text_[from] == 'f' && text_[from + 1] == ' ') ++frameLines;
      }
      from = end + 1;
    }
    // The bound keeps a file with too many frame lines from taking room for them all; the loop
    // below refuses it at the first frame too many.
    r_->frames.reserve(std::min(frameLines, Recording::kMaxFrames));
    r_->entries.reserve(lines - frameLines);
    std::vector<std::string_view> t;
    // Next has already set a reason; this replaces it with one that suits the opening line.
    if (!Next(&t)) return Fail(text_.empty() ? "empty: not a recording" : "cut short in its first line");
    if (t.size() != 2 || t[0] != kMagic) return Fail("not a recording (it does not start with \"dinoscope-replay 1\")");
    int version = 0;
    if (!Whole(t[1], &version) || version != Recording::kVersion)
      return Fail("recording version " + std::string(t[1]) + ", this game reads version " +
                  std::to_string(Recording::kVersion));
    bool header = true, ended = false;
    while (pos_ < text_.size()) {
      if (!Next(&t)) return false;
      if (ended) return Fail("a line after the outcome");
      const std::string_view w = t[0];
      if (header) {
        // The scene is the only header line that must be there. If another is left out, its field
        // keeps the default.
        if (w == "hunt") {
          if (!Count(t, 1)) return false;
          if (r_->scene.empty()) return Fail("no scene line before \"hunt\"");
          header = false;
        } else if (!HeaderLine(t)) return false;
      } else if (w == "f") {
        if (!Count(t, 2)) return false;
        if (r_->frames.size() >= Recording::kMaxFrames)
          return Fail("more than " + std::to_string(Recording::kMaxFrames) + " frames");
        Recording::Frame f;
        if (!Whole(t[1], &f.step) || f.step < 0 || f.step > Recording::kMaxFrameStep)
          return Fail("a frame step of 0 to " + F(Recording::kMaxFrameStep) + " seconds, got \"" + std::string(t[1]) +
                      "\"");
        // A frame's entries run from here to the next frame's first, so frames with 2, 0 and 3
        // entries start at 0, 2 and 2. It must be taken before any of the frame's entries are
        // added.
        f.first = static_cast<std::uint32_t>(r_->entries.size());
        r_->frames.push_back(f);
        inFrame_ = 0;
      } else if (w == "end") {
        if (!EndLine(t)) return false;
        ended = true;
      } else {
        if (r_->frames.empty())
          return Fail("an event before the first frame, or an unknown line \"" + std::string(w) + "\"");
        // Marks count towards this limit as well as input events, and each frame line starts the
        // count again.
        if (inFrame_++ >= Recording::kMaxEventsPerFrame)
          return Fail("more than " + std::to_string(Recording::kMaxEventsPerFrame) + " events in one frame");
        Recording::Entry e;
        // The kind is not set for a mark, so this relies on a new Entry having kMark as its kind,
        // which is what Marks and Events look for.
        if (w == "m") {
          std::string mark;
          if (!Count(t, 2) || !Text(t[1], &mark, "mark") || !Name(std::move(mark), &e.id)) return false;
        } else {
          if (!EventLine(t, &e)) return false;
        }
        r_->entries.push_back(e);
      }
    }
    // Every line may be good and the file still end too early, as when a session is killed just
    // after a write; these two checks catch that.
    if (header) return Fail("cut short in its header");
    if (!ended)
      return Fail("it stops after frame " + std::to_string(r_->frames.size()) +
                  " without the hunt's outcome (the game stopped before the hunt ended)");
    return true;
  }

 private:
  // Returns false so that a check can end in "return Fail(...)" or "test || Fail(...)". The line
  // number is left out while line_ is 0, before the first line is read. error_ is written without
  // a test, so it must not be null.
  bool Fail(const std::string& why) {
    *error_ = line_ ? "line " + std::to_string(line_) + ": " + why : why;
    return false;
  }
  // `n` includes the line's own word: an axis line needs 3 tokens, and the message speaks of 2
  // values.
  bool Count(const std::vector<std::string_view>& t, std::size_t n) {
    if (t.size() == n) return true;
    return Fail("\"" + std::string(t[0]) + "\" takes " + std::to_string(n - 1) + " values, got " +
                std::to_string(t.size() - 1));
  }
  // The next line, which must end in a newline and stay within the line bound.
  bool Next(std::vector<std::string_view>* t) {
    // Counted before the checks, so a failure names the line being read rather than the one
    // before.
    ++line_;
    const std::size_t nl = text_.find('\n', pos_);
    const std::size_t end = nl == std::string_view::npos ? text_.size() : nl;
    if (end - pos_ > Recording::kMaxLineBytes)
      return Fail("longer than " + std::to_string(Recording::kMaxLineBytes) + " bytes");
    if (nl == std::string_view::npos) return Fail("cut short (no end of line): the file was not written to its end");
    std::string_view line = text_.substr(pos_, nl - pos_);
    pos_ = nl + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // CRLF line ends read as LF ones
    if (line.empty()) return Fail("empty");
    *t = Split(line);
    // Written again, a raw control byte takes four bytes (\xHH) and a number its shortest form
    // (at most 24 bytes): a line that could outgrow the bound then is refused now, so that every
    // file taken is written back within it.
    std::size_t written = line.size() + 24 * t->size();
    for (unsigned char c : line) written += (c < 0x20 || c == 0x7f) ? 3 : 0;
    if (written > Recording::kMaxLineBytes)
      return Fail("longer than " + std::to_string(Recording::kMaxLineBytes) +
                  " bytes once written again (control bytes are written as \\xHH)");
    return true;
  }
  bool Text(std::string_view s, std::string* out, const char* what) {
    if (Unescape(s, out)) return true;
    return Fail(std::string("a bad ") + what + " \"" + std::string(s) + "\"");
  }
  bool Num(std::string_view s, float* v) {
    if (Whole(s, v)) return true;
    return Fail("\"" + std::string(s) + "\" is not a finite number");
  }
  bool Num(std::string_view s, double* v) {
    if (Whole(s, v)) return true;
    return Fail("\"" + std::string(s) + "\" is not a finite number");
  }
  bool Num(std::string_view s, int* v) {
    if (Whole(s, v)) return true;
    return Fail("\"" + std::string(s) + "\" is not a whole number");
  }
  bool Position(std::string_view x, std::string_view y, Vector2* p) { return Num(x, &p->x) && Num(y, &p->y); }
  bool KeyOf(std::string_view s, Key* k) {
    if (KeyFromName(s, k)) return true;
    return Fail("no key named \"" + std::string(s) + "\"");
  }

  // Lines may come in any order. A repeated scene, random, clock, screen or mouse line replaces
  // the earlier one, while fingers, keys, axes and stored values are added to their lists.
  bool HeaderLine(const std::vector<std::string_view>& t) {
    const std::string_view w = t[0];
    Recording& r = *r_;
    if (w == "scene") return Count(t, 2) && Text(t[1], &r.scene, "scene name");
    if (w == "random") {
      if (!Count(t, 2)) return false;
      return Whole(t[1], &r.random) || Fail("\"" + std::string(t[1]) + "\" is not a random state");
    }
    if (w == "clock") {
      if (!Count(t, 6)) return false;
      Engine::Clock& c = r.clock;
      // The values stand in the order RecordingHeader writes them. The fourth is the frame count,
      // for which there is no Num, so it is read by itself below.
      if (!Num(t[1], &c.time) || !Num(t[2], &c.unscaledTime) || !Num(t[3], &c.physicsAccumulator) ||
          !Num(t[5], &c.timeScale))
        return false;
      if (!Whole(t[4], &c.frameCount)) return Fail("\"" + std::string(t[4]) + "\" is not a frame count");
      if (c.time < 0 || c.unscaledTime < 0 || c.time > Recording::kMaxClockSeconds ||
          c.unscaledTime > Recording::kMaxClockSeconds || c.frameCount > Recording::kMaxFrameCount ||
          c.physicsAccumulator < 0 || c.physicsAccumulator > 1 || c.timeScale < 0 || c.timeScale > 100)
        return Fail(
            "clock values out of range (game and real time 0 to 2^30 s, the physics phase 0 to 1, at most 2^40 "
            "frames, a time scale of 0 to 100)");
      return true;
    }
    if (w == "screen") {
      if (!Count(t, 4) || !Num(t[1], &r.screenWidth) || !Num(t[2], &r.screenHeight) || !Num(t[3], &r.pixelDensity))
        return false;
      if (r.screenWidth < 1 || r.screenHeight < 1 || r.screenWidth > 65536 || r.screenHeight > 65536 ||
          !(r.pixelDensity > 0) || r.pixelDensity > 100)
        return Fail("a screen of 1 to 65536 pixels a side and a density above 0 (at most 100)");
      return true;
    }
    if (w == "mouse") {
      if (!Count(t, 4) || !Position(t[1], t[2], &r.held.mouse)) return false;
      if (t[3] != "0" && t[3] != "1") return Fail("the mouse button is 0 (up) or 1 (held)");
      r.held.mouseHeld = t[3] == "1";
      return true;
    }
    // The single lines above have already returned, so this one limit is shared by fingers, keys,
    // axes, ints, texts and statics together.
    if (++values_ > Recording::kMaxValues)
      return Fail("more than " + std::to_string(Recording::kMaxValues) + " held inputs and values");
    if (w == "finger") {
      int id = 0;
      Vector2 p;
      if (!Count(t, 4) || !Num(t[1], &id) || !Position(t[2], t[3], &p)) return false;
      if (id < 0) return Fail("finger ids are 0 and up");
      r.held.fingers.emplace_back(id, p);
      return true;
    }
    if (w == "key") {
      Key k;
      if (!Count(t, 2) || !KeyOf(t[1], &k)) return false;
      r.held.keys.push_back(k);
      return true;
    }
    if (w == "axis") {
      std::string name;
      float v = 0;
      if (!Count(t, 3) || !Text(t[1], &name, "axis name") || !Num(t[2], &v)) return false;
      r.held.axes.emplace_back(std::move(name), v);
      return true;
    }
    if (w == "int" || w == "text" || w == "static") {
      Recording::Value v;
      v.kind = w == "int"    ? Recording::Value::Kind::Int
               : w == "text" ? Recording::Value::Kind::Text
                             : Recording::Value::Kind::Static;
      if (!Count(t, 3) || !Text(t[1], &v.name, "name") || !Text(t[2], &v.text, "value")) return false;
      // The number is read only to check it and then dropped; the text is what is kept.
      // RestoreStart depends on this check when it converts the text with std::stoi.
      int n = 0;
      if (v.kind == Recording::Value::Kind::Int && !Num(v.text, &n)) return false;
      r.values.push_back(std::move(v));
      return true;
    }
    return Fail("an unknown header line \"" + std::string(w) + "\"");
  }

  // A name of the recording's table (axis names and marks), added when new.
  bool Name(std::string name, std::int32_t* index) {
    // The key is copied into the map, so `name` is still whole for the table below. Marks a, b, a
    // get indices 0, 1, 0. Once the table is full, known names still work and a new one fails.
    auto [it, added] = nameIndex_.try_emplace(name, static_cast<std::int32_t>(r_->names.size()));
    if (added) {
      if (r_->names.size() >= Recording::kMaxNames)
        return Fail("more than " + std::to_string(Recording::kMaxNames) + " different axis names and marks");
      r_->names.push_back(std::move(name));
    }
    *index = it->second;
    return true;
  }

  // Packs an event into the entry's few fields: `id` holds the finger, the key's number or the
  // axis name's index, and `a` and `b` hold the position, or `a` alone the axis value. Events must
  // undo exactly this, and AppendFrame must write the values in the order read here.
  bool EventLine(const std::vector<std::string_view>& t, Recording::Entry* e) {
    using K = InputEvent::Kind;
    const std::string_view w = t[0];
    Vector2 p;
    auto kind = [e](K k) { e->kind = static_cast<std::uint8_t>(k); };
    static constexpr K kWithFinger[] = {K::TouchDown, K::TouchMove, K::TouchUp};
    for (K k : kWithFinger)
      if (w == EventWord(k)) {
        kind(k);
        if (!Count(t, 4) || !Num(t[1], &e->id) || !Position(t[2], t[3], &p)) return false;
        e->a = p.x;
        e->b = p.y;
        return e->id >= 0 || Fail("finger ids are 0 and up");
      }
    if (w == "tc") {
      kind(K::TouchCancel);
      if (!Count(t, 2) || !Num(t[1], &e->id)) return false;
      return e->id >= 0 || Fail("finger ids are 0 and up");
    }
    static constexpr K kPointer[] = {K::PointerDown, K::PointerMove, K::PointerUp};
    for (K k : kPointer)
      if (w == EventWord(k)) {
        kind(k);
        if (!Count(t, 3) || !Position(t[1], t[2], &p)) return false;
        e->a = p.x;
        e->b = p.y;
        return true;
      }
    if (w == "kd" || w == "ku") {
      kind(w == "kd" ? K::KeyDown : K::KeyUp);
      Key k;
      if (!Count(t, 2) || !KeyOf(t[1], &k)) return false;
      e->id = static_cast<int>(k);
      return true;
    }
    if (w == "ax") {
      kind(K::Axis);
      std::string name;
      return Count(t, 3) && Text(t[1], &name, "axis name") && Num(t[2], &e->a) && Name(std::move(name), &e->id);
    }
    return Fail("an unknown line \"" + std::string(w) + "\"");
  }

  bool EndLine(const std::vector<std::string_view>& t) {
    // The word and the result make two and each count adds two, so a good line has an even number
    // of tokens: "end won hits 3" has 4, while 5 would mean a name without its count.
    if (t.size() < 2 || t.size() % 2) return Fail("\"end\" takes a result and pairs of a name and a count");
    Recording::Outcome& o = r_->outcome;
    if (!Text(t[1], &o.result, "result")) return false;
    for (std::size_t i = 2; i < t.size(); i += 2) {
      std::string name;
      long long n = 0;
      if (!Text(t[i], &name, "count's name")) return false;
      if (!Whole(t[i + 1], &n)) return Fail("\"" + std::string(t[i + 1]) + "\" is not a whole number");
      o.counts.emplace_back(std::move(name), n);
    }
    return true;
  }

  std::string_view text_;
  Recording* r_;
  std::string* error_;
  std::size_t pos_ = 0, line_ = 0, values_ = 0, inFrame_ = 0;
  std::unordered_map<std::string, std::int32_t> nameIndex_;
};

}  // namespace

// Adds a frame straight to memory, in the same form the reader builds. None of the reader's limits
// are checked here, so a recording that exceeds them can be made and written but not read back.
// Marks go before events, as AppendFrame writes them.
void Recording::AddFrame(float step, const std::vector<std::string>& marks, const std::vector<InputEvent>& events) {
  frames.push_back({step, static_cast<std::uint32_t>(entries.size())});
  auto name = [this](const std::string& n) {
    const auto it = std::find(names.begin(), names.end(), n);
    // The table is searched from the start, so a name used again gets its first index and is
    // stored once.
    if (it != names.end()) return static_cast<std::int32_t>(it - names.begin());
    names.push_back(n);
    return static_cast<std::int32_t>(names.size() - 1);
  };
  for (const std::string& m : marks) entries.push_back({Entry::kMark, name(m), 0, 0});
  for (const InputEvent& e : events) {
    const bool axis = e.kind == InputEvent::Kind::Axis;
    // An axis named first in the table with value 0.5 becomes id 0, a 0.5, b 0; other events keep
    // their own id and position.
    entries.push_back({static_cast<std::uint8_t>(e.kind), axis ? name(e.name) : e.id, axis ? e.value : e.position.x,
                       axis ? 0 : e.position.y});
  }
}

// `k` is not checked and must be below the number of frames, here and in Events.
std::vector<std::string> Recording::Marks(std::size_t k) const {
  std::vector<std::string> out;
  for (std::size_t i = frames[k].first; i < End(k); ++i)
    if (entries[i].kind == Entry::kMark) out.push_back(names[static_cast<std::size_t>(entries[i].id)]);
  return out;
}

// Rebuilds the input events from their packed form, in the order they were recorded and without
// the marks. An axis gets its name back from the table with id 0; the others get an empty name and
// a value of 0.
std::vector<InputEvent> Recording::Events(std::size_t k) const {
  std::vector<InputEvent> out;
  for (std::size_t i = frames[k].first; i < End(k); ++i) {
    const Entry& e = entries[i];
    if (e.kind == Entry::kMark) continue;
    const auto kind = static_cast<InputEvent::Kind>(e.kind);
    if (kind == InputEvent::Kind::Axis) out.push_back({kind, 0, {}, e.a, names[static_cast<std::size_t>(e.id)]});
    else out.push_back({kind, e.id, {e.a, e.b}, 0, {}});
  }
  return out;
}

// Writes the lines HeaderLine reads, so a change to the order or number of values must be made in
// both. Names and texts are escaped to stay one token; key names go out as they are, because the
// reader looks them up without unescaping. The closing "hunt" line tells the reader that frames
// follow.
std::string RecordingHeader(const Recording& r) {
  std::string s = std::string(kMagic) + " " + std::to_string(Recording::kVersion) + "\n";
  s += "scene " + Escape(r.scene) + "\n";
  s += "random " + std::to_string(r.random) + "\n";
  s += "clock " + D(r.clock.time) + " " + D(r.clock.unscaledTime) + " " + D(r.clock.physicsAccumulator) + " " +
       std::to_string(r.clock.frameCount) + " " + F(r.clock.timeScale) + "\n";
  s +=
      "screen " + std::to_string(r.screenWidth) + " " + std::to_string(r.screenHeight) + " " + F(r.pixelDensity) + "\n";
  s += "mouse " + F(r.held.mouse.x) + " " + F(r.held.mouse.y) + (r.held.mouseHeld ? " 1\n" : " 0\n");
  for (const auto& [id, p] : r.held.fingers) s += "finger " + std::to_string(id) + " " + F(p.x) + " " + F(p.y) + "\n";
  for (Key k : r.held.keys) s += std::string("key ") + KeyName(k) + "\n";
  for (const auto& [name, v] : r.held.axes) s += "axis " + Escape(name) + " " + F(v) + "\n";
  for (const Recording::Value& v : r.values) {
    const char* w = v.kind == Recording::Value::Kind::Int    ? "int "
                    : v.kind == Recording::Value::Kind::Text ? "text "
                                                             : "static ";
    s += w + Escape(v.name) + " " + Escape(v.text) + "\n";
  }
  s += "hunt\n";
  return s;
}

// Adds to the caller's string, so the recorder can gather several frames before it writes. A step
// of 0.5 with the mark "start" and finger 1 going down at 10, 20 gives the lines "f 0.5", "m
// start" and "td 1 10 20".
void AppendFrame(std::string& out, float step, const std::vector<std::string>& marks,
                 const std::vector<InputEvent>& events) {
  out += "f ";
  Put(out, step);
  out += '\n';
  for (const std::string& m : marks) {
    out += "m ";
    out += Escape(m);
    out += '\n';
  }
  using K = InputEvent::Kind;
  auto point = [&out](Vector2 p) {
    out += ' ';
    Put(out, p.x);
    out += ' ';
    Put(out, p.y);
  };
  for (const InputEvent& e : events) {
    out += EventWord(e.kind);
    switch (e.kind) {
      case K::TouchDown:
      case K::TouchMove:
      case K::TouchUp:
        out += ' ';
        Put(out, e.id);
        point(e.position);
        break;
      case K::TouchCancel:
        out += ' ';
        Put(out, e.id);
        break;
      case K::PointerDown:
      case K::PointerMove:
      case K::PointerUp: point(e.position); break;
      case K::KeyDown:
      case K::KeyUp:
        out += ' ';
        out += KeyName(static_cast<Key>(e.id));
        break;
      case K::Axis:
        out += ' ';
        out += Escape(e.name);
        out += ' ';
        Put(out, e.value);
        break;
    }
    out += '\n';
  }
}

// The reader takes nothing after this line, so it must be the last one written. An empty result is
// escaped and reads back as empty.
std::string OutcomeLine(const Recording::Outcome& o) {
  std::string s = "end " + Escape(o.result);
  for (const auto& [name, n] : o.counts) s += " " + Escape(name) + " " + std::to_string(n);
  return s + "\n";
}

// The same layout as the outcome line but unescaped, for showing rather than reading back: a name
// with a space in it could no longer be told from two words.
std::string DescribeOutcome(const Recording::Outcome& o) {
  std::string s = o.result.empty() ? "no outcome" : o.result;
  for (const auto& [name, n] : o.counts) s += " " + name + " " + std::to_string(n);
  return s;
}

// Each frame's marks are written before its events. A file that had a mark between two events
// therefore comes back with the mark moved to the front of its frame, and the order among the
// events is unchanged.
std::string FormatRecording(const Recording& r) {
  std::string s = RecordingHeader(r);
  for (std::size_t k = 0; k < r.frames.size(); ++k) AppendFrame(s, r.frames[k].step, r.Marks(k), r.Events(k));
  return s + OutcomeLine(r.outcome);
}

// Reads into a recording of its own and moves it to `out` only on success, so a refused text
// leaves `out` as it was. The local `why` also gives the reader a place for its message when
// `error` is null.
bool ParseRecording(std::string_view text, Recording* out, std::string* error) {
  Recording r;
  std::string why;
  if (!Reader(text, &r, &why).Run()) {
    if (error) *error = why;
    return false;
  }
  *out = std::move(r);
  return true;
}

// The size is checked before the text is given room, so an oversized file is refused without being
// loaded. Each message begins with the path.
bool ReadRecording(const std::string& path, Recording* out, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  std::error_code ec;
  // An error from this test is not looked at: a missing path counts as no folder, and file_size
  // then reports the reason.
  if (std::filesystem::is_directory(path, ec)) return fail("is a folder, not a recording");
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return fail(ec.message());
  if (size > Recording::kMaxFileBytes)
    return fail("larger than " + std::to_string(Recording::kMaxFileBytes >> 20) + " MB");
  std::ifstream in(path, std::ios::binary);
  if (!in) return fail("cannot be opened");
  std::string text(static_cast<std::size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Keeps only the bytes that were read. If the file shrank after its size was taken, the text
  // just ends sooner instead of carrying a tail of zero bytes.
  text.resize(static_cast<std::size_t>(in.gcount()));
  std::string why;
  if (!ParseRecording(text, out, &why)) return fail(why);
  return true;
}

}  // namespace rt
