// Read-only JSON trees for the game's files: members kept in file order, numbers keep their
// text for messages, duplicate keys noted. Built from the JSON library's event parser because
// its own document type costs twice the parse time on a large scene. `Value` is a tree of
// plain members (about 120 bytes a value: for small files); `Document` packs a whole file into
// 16 bytes a value plus its strings (scene files, whatever their size).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt::scenejson {

struct Value {
  enum class Type : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  std::int64_t integer = 0;         // Int
  std::uint64_t unsignedValue = 0;  // Unsigned (above the int64 range)
  double number = 0;                // every number, as a double
  std::string text;                 // String: the value; numbers: their text as written
  std::vector<Value> items;         // Array elements, or Object member values
  std::vector<std::string> keys;    // Object member keys, parallel to items
  int duplicateKey = -1;            // Object: index of a key that appeared before, or -1

  bool IsNull() const { return type == Type::Null; }
  bool IsBool() const { return type == Type::Bool; }
  bool IsString() const { return type == Type::String; }
  bool IsArray() const { return type == Type::Array; }
  bool IsObject() const { return type == Type::Object; }
  bool IsNumber() const { return type == Type::Int || type == Type::Unsigned || type == Type::Float; }
  bool IsInteger() const { return type == Type::Int || type == Type::Unsigned; }
  std::size_t size() const { return items.size(); }
  const Value& operator[](std::size_t i) const { return items[i]; }
  // The member `key` of an object, or nullptr.
  const Value* Find(std::string_view key) const;
};

struct ParseResult {
  bool ok = false;
  std::size_t errorByte = 0;  // bytes read up to the fault (0 when no position applies)
  std::string error;          // the parser's description of the fault
};

// 1-based line and column of byte offset `pos` in `text` (a parse fault's errorByte - 1).
std::pair<std::size_t, std::size_t> LineColumn(const std::string& text, std::size_t pos);

// JSON files (and texts) larger than this are refused before they are parsed: far above any
// of the game's files, and it bounds what a hostile file can make the parser hold.
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// Parses `text` into `out`; containers nested deeper than `maxDepth`, and texts larger than
// kMaxFileBytes, are refused.
ParseResult Parse(const std::string& text, Value& out, int maxDepth);

// Reads the whole file at `path` into `text`. False, with `*error` (when given) naming the file,
// when it cannot be read or is larger than `maxBytes` (checked before reading it); `text` is
// then left as it was.
bool ReadFile(const std::string& path, std::string& text, std::string* error, std::size_t maxBytes = kMaxFileBytes);

class Document;

namespace detail {
// One value of a Document, 16 bytes.
struct Cell {
  std::uint8_t type = 0;
  std::uint8_t pad[3] = {};
  std::uint32_t a = 0;  // Bool: the value; String, Float: offset of its text; containers: count
  std::uint64_t b = 0;  // Int, Unsigned: the bits; Float: the double's bits; containers: first child | first key << 32
};
struct DocumentBuilder;
}  // namespace detail

// One value of a Document: a view, cheap to copy, valid while its Document lives unchanged.
class Node {
 public:
  using Type = Value::Type;

  Type type() const { return static_cast<Type>(cell().type); }
  bool IsNull() const { return type() == Type::Null; }
  bool IsBool() const { return type() == Type::Bool; }
  bool IsString() const { return type() == Type::String; }
  bool IsArray() const { return type() == Type::Array; }
  bool IsObject() const { return type() == Type::Object; }
  bool IsNumber() const { return type() == Type::Int || type() == Type::Unsigned || type() == Type::Float; }
  bool IsInteger() const { return type() == Type::Int || type() == Type::Unsigned; }

  bool boolean() const { return type() == Type::Bool && cell().a != 0; }
  std::int64_t integer() const;         // Int (and Unsigned, as Value keeps it)
  std::uint64_t unsignedValue() const;  // Unsigned
  double number() const;                // every number, as a double
  // String: the value; Float: its text as written; otherwise empty.
  std::string_view str() const;
  // As Value::text: a string's value, or a number's text.
  std::string text() const;

  std::size_t size() const;  // elements or members of a container, else 0
  Node operator[](std::size_t i) const;
  std::string_view key(std::size_t i) const;  // Object: the key of member i
  std::optional<Node> Find(std::string_view key) const;
  int duplicateKey() const;  // Object: index of a key that appeared before, or -1

  std::uint32_t index() const { return index_; }  // its place in the document

 private:
  friend class Document;
  Node(const Document* doc, std::uint32_t index) : doc_(doc), index_(index) {}
  const detail::Cell& cell() const;
  const Document* doc_ = nullptr;
  std::uint32_t index_ = 0;
};

// A whole JSON text, packed: each container's children side by side, strings in one buffer.
class Document {
 public:
  Node root() const { return Node(this, 0); }
  bool empty() const { return cells_.empty(); }
  // The node at `index` (from Node::index()).
  Node at(std::uint32_t index) const { return Node(this, index); }
  // Bytes the document holds (its buffers' capacities).
  std::size_t memoryBytes() const;

 private:
  friend class Node;
  friend struct detail::DocumentBuilder;
  friend ParseResult Parse(const std::string& text, Document& out, int maxDepth);
  std::string_view Text(std::uint32_t offset) const;
  std::vector<detail::Cell> cells_;
  std::vector<std::uint32_t> keys_;                                  // offsets of member keys in strings_
  std::string strings_;                                              // each string: 4 bytes of length, then the bytes
  std::vector<std::pair<std::uint32_t, std::uint32_t>> duplicates_;  // object cell, duplicate member
};

// Parses `text` into `out` (as the Value form does, with the same messages).
ParseResult Parse(const std::string& text, Document& out, int maxDepth);

}  // namespace rt::scenejson
