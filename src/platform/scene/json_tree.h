// A compact read-only JSON tree for scene files: members kept in file order, numbers keep their
// text for messages, duplicate keys noted. Built from the JSON library's event parser because
// its own document type costs twice the parse time on a large scene.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt::scenejson {

struct Value {
  enum class Type : std::uint8_t { Null, Bool, Int, Unsigned, Float, String, Array, Object };

  Type type = Type::Null;
  bool boolean = false;
  std::int64_t integer = 0;     // Int
  std::uint64_t unsignedValue = 0;  // Unsigned (above the int64 range)
  double number = 0;            // every number, as a double
  std::string text;             // String: the value; numbers: their text as written
  std::vector<Value> items;     // Array elements, or Object member values
  std::vector<std::string> keys;  // Object member keys, parallel to items
  int duplicateKey = -1;        // Object: index of a key that appeared before, or -1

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

// Parses `text` into `out`; containers nested deeper than `maxDepth` are refused.
ParseResult Parse(const std::string& text, Value& out, int maxDepth);

}  // namespace rt::scenejson
