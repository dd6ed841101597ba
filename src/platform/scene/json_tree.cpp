// The compact JSON tree of scene files, filled from the JSON library's event parser.
#include "platform/scene/json_tree.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace rt::scenejson {

const Value* Value::Find(std::string_view key) const {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

namespace {

using Json = nlohmann::json;

class TreeBuilder : public nlohmann::json_sax<Json> {
 public:
  TreeBuilder(Value& root, int maxDepth) : root_(root), maxDepth_(maxDepth) {}

  bool null() override { return Put(Value::Type::Null) != nullptr; }
  bool boolean(bool v) override {
    Put(Value::Type::Bool)->boolean = v;
    return true;
  }
  bool number_integer(number_integer_t v) override {
    Value* x = Put(Value::Type::Int);
    x->integer = v;
    x->number = static_cast<double>(v);
    x->text = std::to_string(v);
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    Value* x = Put(v <= static_cast<std::uint64_t>(INT64_MAX) ? Value::Type::Int : Value::Type::Unsigned);
    x->integer = static_cast<std::int64_t>(v);
    x->unsignedValue = v;
    x->number = static_cast<double>(v);
    x->text = std::to_string(v);
    return true;
  }
  bool number_float(number_float_t v, const string_t& s) override {
    Value* x = Put(Value::Type::Float);
    x->number = v;
    x->text = s;
    return true;
  }
  bool string(string_t& s) override {
    Put(Value::Type::String)->text = std::move(s);
    return true;
  }
  bool binary(binary_t&) override { return false; }  // not produced by text JSON
  bool start_object(std::size_t) override { return Open(Value::Type::Object); }
  bool key(string_t& k) override {
    stack_.back()->keys.push_back(std::move(k));
    return true;
  }
  bool end_object() override {
    NoteDuplicate(*stack_.back());
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return Open(Value::Type::Array); }
  bool end_array() override {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    result.errorByte = position;
    result.error = e.what();
    if (auto p = result.error.find("syntax error"); p != std::string::npos) result.error = result.error.substr(p);
    return false;
  }

  ParseResult result;

 private:
  // The new value's slot: the root, or the next element or member of the open container.
  Value* Put(Value::Type type) {
    Value* x = &root_;
    if (!stack_.empty()) {
      stack_.back()->items.emplace_back();
      x = &stack_.back()->items.back();
    }
    x->type = type;
    return x;
  }
  bool Open(Value::Type type) {
    if (static_cast<int>(stack_.size()) >= maxDepth_) {
      result.error = "JSON nested deeper than " + std::to_string(maxDepth_) + " levels";
      return false;
    }
    stack_.push_back(Put(type));
    return true;
  }
  static void NoteDuplicate(Value& obj) {
    const auto& keys = obj.keys;
    if (keys.size() < 2) return;
    if (keys.size() <= 16) {
      for (std::size_t i = 1; i < keys.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
          if (keys[i] == keys[j]) {
            obj.duplicateKey = static_cast<int>(i);
            return;
          }
      return;
    }
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    for (std::size_t i = 1; i < order.size(); ++i)
      if (keys[order[i]] == keys[order[i - 1]]) {
        int at = static_cast<int>(order[i]);
        if (obj.duplicateKey < 0 || at < obj.duplicateKey) obj.duplicateKey = at;
      }
  }

  Value& root_;
  int maxDepth_;
  std::vector<Value*> stack_;  // open containers; each is the last slot of its parent, so stays put
};

}  // namespace

ParseResult Parse(const std::string& text, Value& out, int maxDepth) {
  out = Value{};
  TreeBuilder builder(out, maxDepth);
  bool ok = false;
  try {
    ok = Json::sax_parse(text, &builder);
  } catch (const std::exception& e) {  // the parser reports through parse_error; this is a backstop
    builder.result.error = e.what();
  }
  builder.result.ok = ok;
  if (!ok && builder.result.error.empty()) builder.result.error = "invalid JSON";
  return builder.result;
}

}  // namespace rt::scenejson
