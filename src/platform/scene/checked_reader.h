// One checked way to read the game's JSON config and asset files (sound bank, rifles, models,
// ads, app): the scene files' tree, and refusals that name the file, the JSON pointer and what
// was expected, worded as the scene loader words them. Nothing of the JSON library shows.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/scene/json_tree.h"

namespace rt::checked {

using Value = scenejson::Value;

// Config and asset files nest a few levels; deeper is refused before it costs anything.
inline constexpr int kMaxDepth = 64;
// The shipped files are a few kilobytes; a file far beyond is refused before it is read (the
// same limit as scene files).
inline constexpr std::uintmax_t kMaxFileBytes = scenejson::kMaxFileBytes;

// `key` as one step of a JSON pointer ("~" as "~0", "/" as "~1"): the paths every file's
// messages name, scene files' too.
std::string PointerToken(std::string_view key);

// Why a file is refused: thrown by a Node's checks, turned into the message by Read.
struct Refusal {
  std::string where;  // JSON pointer; "" for the whole document
  std::string what;
};

// What a value is, for messages: `number 1e999`, `string "ten"`, `an array of 2 elements`.
std::string Describe(const Value& v);
// A bound as messages show it: 0.01, 200, 1e+15.
std::string NumberText(double v);

// One value of the file with its JSON pointer. Every check either returns the value or throws
// a Refusal at this value's place ("expected ..., got ...").
class Node {
 public:
  Node(const Value& value, std::string pointer) : v_(&value), at_(std::move(pointer)) {}

  const Value& value() const { return *v_; }
  const std::string& pointer() const { return at_; }
  [[noreturn]] void Fail(std::string what) const;

  // ---- Objects ----
  // Refuses a non-object (`expected` names what should be here), a repeated key, and any key
  // not in `keys`: `unknown <kind> key "x" (expected a, b)`, as scene files refuse keys.
  void Object(std::string_view expected, std::string_view kind, std::initializer_list<std::string_view> keys) const;
  // An object whose keys the file chooses (names of parts, fields): refuses a non-object and
  // a repeated key; returns the number of members.
  std::size_t Map(std::string_view expected) const;
  const std::string& Key(std::size_t i) const { return v_->keys[i]; }
  Node Member(std::size_t i) const;
  std::optional<Node> Find(std::string_view key) const;
  // The member `key`; refused with `missing` (`a clip needs a "length"`) at this object.
  Node Required(std::string_view key, std::string_view missing) const;

  // ---- Arrays ----
  // Refuses a non-array and one of more than `maxItems` elements; returns the size.
  std::size_t Array(std::string_view expected, std::size_t maxItems) const;
  Node operator[](std::size_t i) const;

  // ---- Scalars ----
  bool Bool() const;
  std::string String(std::string_view expected = "a string") const;
  std::string NonEmptyString(std::string_view expected) const;
  // One of `choices`: `expected sine, square or noise, got string "organ"`.
  std::string OneOf(std::initializer_list<std::string_view> choices) const;
  // An integral JSON number (3, not 3.0) within lo..hi.
  int Int(int lo, int hi) const;
  // A finite number within lo..hi (non-finite numbers such as 1e999 are out of every range).
  double Number(double lo, double hi) const;
  float Float(float lo, float hi) const;
  // Any finite number (for values whose meaning the file's reader does not know).
  double Finite() const;
  // [x, y, z], each a Float within lo..hi.
  Vector3 Vec3(float lo, float hi) const;

 private:
  const Value* v_;
  std::string at_;
};

// Parses `text` (messages name it `displayName`) and runs `read` on the document. False with
// one message in `error`: "<file>: line L, column C: invalid JSON: ..." for bad syntax, else
// "<file>: <JSON pointer or (document)>: <what was expected>".
bool Read(const std::string& text, const std::string& displayName, const std::function<void(const Node&)>& read,
          std::string* error);
// The whole file at `path`; false with "<path>: cannot read the file" in `error` (a missing or
// unreadable file, a folder, or one larger than kMaxFileBytes).
bool ReadFileText(const std::string& path, std::string* text, std::string* error);
// ReadFileText, then Read with the path as the file's name.
bool ReadFile(const std::string& path, const std::function<void(const Node&)>& read, std::string* error);

}  // namespace rt::checked
