// The checked reader of config and asset files: typed, range-checked reads with JSON pointers.
#include "platform/scene/checked_reader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rt::checked {

// Reads JSON text into a tree and lets a caller's callback walk it through Nodes that check each
// value. ReadFile loads the text, and Read parses it and passes the root Node to the callback.
// Each step down makes a new Node with a longer JSON pointer, so a failed check can throw a
// Refusal that names its place. Read catches that and turns it into one message that starts with
// the file's name. Nodes only point into a tree local to Read, so they must not be kept after the
// callback returns.
std::string PointerToken(std::string_view key) {
  std::string out;
  // One pass over the input keeps the "~" of an escape from being escaped again: "a/b~c" becomes
  // "a~1b~0c".
  for (char c : key) {
    if (c == '~') out += "~0";
    else if (c == '/') out += "~1";
    else out += c;
  }
  return out;
}

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// `last` replaces the comma before the final item: sine, square, noise with " or " gives "sine,
// square or noise". A single item comes back alone, and no items give an empty string.
std::string Join(std::initializer_list<std::string_view> items, const char* last) {
  std::string out;
  std::size_t i = 0;
  for (std::string_view s : items) {
    if (i > 0) out += i + 1 == items.size() ? last : ", ";
    out += s;
    ++i;
  }
  return out;
}

}  // namespace

std::string Describe(const Value& v) {
  switch (v.type) {
    case Value::Type::Null: return "null";
    case Value::Type::Bool: return v.boolean ? "true" : "false";
    case Value::Type::Int:
    case Value::Type::Unsigned:
    case Value::Type::Float: return "number " + v.text;
    case Value::Type::String:
      // Keeps messages short: 40 bytes are shown whole, 41 are cut to 40 and dots.
      if (v.text.size() > 40) return "string \"" + v.text.substr(0, 40) + "...\"";
      return "string \"" + v.text + "\"";
    case Value::Type::Array:
      if (v.size() == 0) return "an empty array";
      return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " element" : " elements");
    case Value::Type::Object: return "an object";
  }
  return "a value";
}

// The stream's default of six significant digits makes this fit for messages only: 1234567 comes
// out as 1.23457e+06.
std::string NumberText(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

void Node::Fail(std::string what) const { throw Refusal{at_, std::move(what)}; }

std::size_t Node::Map(std::string_view expected) const {
  if (!v_->IsObject()) Fail("expected " + std::string(expected) + ", got " + Describe(*v_));
  // duplicateKey is an index into `keys`, negative when no key repeats. The Refusal is thrown
  // directly because Fail would name the object, not the repeated member.
  if (v_->duplicateKey >= 0) {
    const std::string& k = v_->keys[static_cast<std::size_t>(v_->duplicateKey)];
    throw Refusal{at_ + "/" + PointerToken(k), "duplicate key " + Quoted(k)};
  }
  return v_->size();
}

// `i` is not checked and must be below the count Map returned; keys[i] and items[i] belong to the
// same member.
Node Node::Member(std::size_t i) const { return Node(v_->items[i], at_ + "/" + PointerToken(v_->keys[i])); }

void Node::Object(std::string_view expected, std::string_view kind,
                  std::initializer_list<std::string_view> keys) const {
  // Settles the type and repeated keys first, so the loop below deals only with unknown names.
  // Absent keys are not refused here; that is left to Required.
  Map(expected);
  for (const std::string& k : v_->keys) {
    if (std::find(keys.begin(), keys.end(), k) != keys.end()) continue;
    throw Refusal{at_ + "/" + PointerToken(k),
                  "unknown " + std::string(kind) + " key " + Quoted(k) + " (expected " + Join(keys, ", ") + ")"};
  }
}

std::optional<Node> Node::Find(std::string_view key) const {
  // A non-object gives the same empty result as an absent key, so call Object or Map first where
  // the difference matters.
  const Value* m = v_->IsObject() ? v_->Find(key) : nullptr;
  if (!m) return std::nullopt;
  return Node(*m, at_ + "/" + PointerToken(key));
}

Node Node::Required(std::string_view key, std::string_view missing) const {
  std::optional<Node> m = Find(key);
  if (!m) Fail(std::string(missing));
  return *m;
}

// Exactly `maxItems` elements pass, and so does an empty array; a caller that needs at least one
// must test the returned size.
std::size_t Node::Array(std::string_view expected, std::size_t maxItems) const {
  if (!v_->IsArray()) Fail("expected " + std::string(expected) + ", got " + Describe(*v_));
  if (v_->size() > maxItems)
    Fail("expected at most " + std::to_string(maxItems) + " elements (" + std::string(expected) + "), got " +
         Describe(*v_));
  return v_->size();
}

Node Node::operator[](std::size_t i) const { return Node(v_->items[i], at_ + "/" + std::to_string(i)); }

bool Node::Bool() const {
  if (!v_->IsBool()) Fail("expected true or false, got " + Describe(*v_));
  return v_->boolean;
}

std::string Node::String(std::string_view expected) const {
  if (!v_->IsString()) Fail("expected " + std::string(expected) + ", got " + Describe(*v_));
  return v_->text;
}

std::string Node::NonEmptyString(std::string_view expected) const {
  // An empty string and a wrong type share one message, so `expected` should say that the text may
  // not be empty.
  if (!v_->IsString() || v_->text.empty()) Fail("expected " + std::string(expected) + ", got " + Describe(*v_));
  return v_->text;
}

// The type is tested first because `text` is filled for numbers too. The match is exact, including
// case.
std::string Node::OneOf(std::initializer_list<std::string_view> choices) const {
  if (!v_->IsString() || std::find(choices.begin(), choices.end(), v_->text) == choices.end())
    Fail("expected " + Join(choices, " or ") + ", got " + Describe(*v_));
  return v_->text;
}

// The range is compared before the cast, so 4294967297 is refused instead of wrapping to 1.
int Node::Int(int lo, int hi) const {
  // Int holds every integral number within 64 bits; Unsigned ones are above any int range.
  if (v_->type != Value::Type::Int || v_->integer < lo || v_->integer > hi)
    Fail("expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " + Describe(*v_));
  return static_cast<int>(v_->integer);
}

double Node::Number(double lo, double hi) const {
  // The negated test also refuses NaN; infinities (1e999 in the file) fall outside every range.
  if (!v_->IsNumber() || !std::isfinite(v_->number) || !(v_->number >= lo && v_->number <= hi))
    Fail("expected a number from " + NumberText(lo) + " to " + NumberText(hi) + ", got " + Describe(*v_));
  return v_->number;
}

double Node::Finite() const {
  if (!v_->IsNumber() || !std::isfinite(v_->number)) Fail("expected a finite number, got " + Describe(*v_));
  return v_->number;
}

// Checking as a double before narrowing refuses 1e300 instead of making it infinite. The bounds
// are floats themselves, so rounding cannot carry an accepted value past them.
float Node::Float(float lo, float hi) const { return static_cast<float>(Number(lo, hi)); }

Vector3 Node::Vec3(float lo, float hi) const {
  if (!v_->IsArray() || v_->size() != 3) Fail("expected an array of 3 numbers [x, y, z], got " + Describe(*v_));
  // Braces evaluate left to right, so the first bad component is the one reported, with its index
  // in the pointer, such as "/1" for y.
  return {(*this)[0].Float(lo, hi), (*this)[1].Float(lo, hi), (*this)[2].Float(lo, hi)};
}

// Nothing is undone on failure: whatever `read` stored before a Refusal stays, so a callback
// should fill a temporary when half-read data would do harm.
bool Read(const std::string& text, const std::string& displayName, const std::function<void(const Node&)>& read,
          std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  Value doc;
  scenejson::ParseResult parsed = scenejson::Parse(text, doc, kMaxDepth);
  if (!parsed.ok) {
    // The library's exception tag ("[json.exception.out_of_range.406] ") tells a player nothing.
    std::string what = parsed.error;
    // rfind from position 0 is a starts-with test. The erase also removes the "] " itself, leaving
    // only the readable part.
    if (what.rfind("[json.exception.", 0) == 0)
      if (std::size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    // Zero means the fault has no position, and must be handled before 1 is subtracted below.
    if (parsed.errorByte == 0) return fail(displayName + ": (document): " + what);
    // The parser counts the bytes read up to the fault.
    auto [line, col] = scenejson::LineColumn(text, parsed.errorByte - 1);
    return fail(displayName + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
                ": invalid JSON: " + what);
  }
  try {
    read(Node(doc, ""));
  } catch (const Refusal& r) {
    // Refusal does not derive from std::exception, so it needs this handler of its own.
    return fail(displayName + ": " + (r.where.empty() ? std::string("(document)") : r.where) + ": " + r.what);
  } catch (const std::exception& e) {  // out of memory on a hostile file: refused, not a crash
    return fail(displayName + ": (document): cannot read the file: " + e.what());
  }
  return true;
}

bool ReadFileText(const std::string& path, std::string* text, std::string* error) {
  return scenejson::ReadFile(path, *text, error, kMaxFileBytes);
}

bool ReadFile(const std::string& path, const std::function<void(const Node&)>& read, std::string* error) {
  std::string text;
  // The && stops at a failed read, so that message is kept and no empty text is parsed.
  return ReadFileText(path, &text, error) && Read(text, path, read, error);
}

}  // namespace rt::checked
