// The JSON trees of the game's files, filled from the JSON library's event parser, and the
// size-checked file reader they share.
#include "platform/scene/json_tree.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/assets/asset_reader.h"

namespace rt::scenejson {

// Keys are scanned in file order, so a repeated key yields its first occurrence. A value that is
// not an object has no keys and gives nullptr. The pointer aims into items and is good until that
// vector changes.
const Value* Value::Find(std::string_view key) const {
  for (std::size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == key) return &items[i];
  return nullptr;
}

namespace {

using Json = nlohmann::json;

// Grows the tree in place from the parser's events: a scalar is one Put, while a container is put
// and then kept on stack_ until its end event. A handler that returns false stops the parse.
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
    // The library sends integers without a minus sign here and negative ones to number_integer.
    // Values up to INT64_MAX are typed Int, so 5 and -5 share a type and only larger ones become
    // Unsigned.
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
    // The key event comes before its value, so keys is one longer than items until Put adds the
    // value. That order keeps keys[i] and items[i] a pair.
    stack_.back()->keys.push_back(std::move(k));
    return true;
  }
  bool end_object() override {
    // Must come before the pop, while the top of the stack is still this object and its keys are
    // complete.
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
    // The library's message opens with its exception id and a position. That prefix is cut, since
    // errorByte carries the position; a message without the phrase is kept whole.
    if (auto p = result.error.find("syntax error"); p != std::string::npos) result.error = result.error.substr(p);
    return false;
  }

  ParseResult result;

 private:
  // The new value's slot: the root, or the next element or member of the open container.
  Value* Put(Value::Type type) {
    // With nothing open, the value is the root itself. Otherwise emplace_back may move the earlier
    // siblings, which is harmless because they are closed and stack_ no longer points at them.
    Value* x = &root_;
    if (!stack_.empty()) {
      stack_.back()->items.emplace_back();
      x = &stack_.back()->items.back();
    }
    x->type = type;
    return x;
  }
  bool Open(Value::Type type) {
    // Tested before the value is put: with maxDepth 2, "[[" passes at stack sizes 0 and 1, and a
    // third bracket is refused at size 2. errorByte stays 0, as no position applies.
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
    // Up to 16 keys, comparing pairs costs at most 120 comparisons and no allocation. i rises, so
    // the first hit is the lowest repeated index: keys a, b, a, b give 2.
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
    // Stability keeps equal keys in index order, so the later of two equal neighbours is the
    // repeat. A key at 1, 4 and 9 yields 4 and 9, and the minimum, 4, is what the short path would
    // find.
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

std::string TooLarge(std::size_t size) {
  return "text of " + std::to_string(size) + " bytes is larger than the limit of " + std::to_string(kMaxFileBytes) +
         " bytes (16 MB)";
}

}  // namespace

ParseResult Parse(const std::string& text, Value& out, int maxDepth) {
  // Cleared first, so an oversized text leaves a Null value. A fault found later leaves the part
  // built so far in `out`, so callers must look at ok before using it.
  out = Value{};
  if (text.size() > kMaxFileBytes) return ParseResult{false, 0, TooLarge(text.size())};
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

bool ReadFile(const std::string& path, std::string& text, std::string* error, std::size_t maxBytes) {
  return ReadWholeFile(path, &text, error, maxBytes);
}

// ---------------------------------------------------------------- the packed document

const detail::Cell& Node::cell() const { return doc_->cells_[index_]; }

// For Unsigned the bits wrap: 9223372036854775808 reads as INT64_MIN. Code that accepts both
// integer types has to test type() first.
std::int64_t Node::integer() const { return IsInteger() ? static_cast<std::int64_t>(cell().b) : 0; }

std::uint64_t Node::unsignedValue() const {
  // As Value keeps it: set for integers read as unsigned (those not below zero).
  if (type() == Type::Unsigned) return cell().b;
  if (type() == Type::Int && static_cast<std::int64_t>(cell().b) >= 0) return cell().b;
  return 0;
}

double Node::number() const {
  switch (type()) {
    case Type::Int: return static_cast<double>(static_cast<std::int64_t>(cell().b));
    case Type::Unsigned: return static_cast<double>(cell().b);
    case Type::Float: return std::bit_cast<double>(cell().b);
    default: return 0;
  }
}

// Integers give an empty view because their cells hold the bits and no text; text() rebuilds their
// digits instead.
std::string_view Node::str() const {
  if (type() == Type::String || type() == Type::Float) return doc_->Text(cell().a);
  return {};
}

std::string Node::text() const {
  switch (type()) {
    case Type::String:
    case Type::Float: return std::string(str());
    case Type::Int: return std::to_string(static_cast<std::int64_t>(cell().b));
    case Type::Unsigned: return std::to_string(cell().b);
    default: return {};
  }
}

std::size_t Node::size() const { return IsArray() || IsObject() ? cell().a : 0; }

// The low half of b is the first child's cell, and children are adjacent, so child i is that plus
// i. Nothing is checked: the node must be a container and i below size(), since a number's b holds
// its bits.
Node Node::operator[](std::size_t i) const {
  return Node(doc_, static_cast<std::uint32_t>(cell().b) + static_cast<std::uint32_t>(i));
}

// The high half of b is the object's first entry in keys_, and that entry is the offset of the
// key's text.
std::string_view Node::key(std::size_t i) const {
  return doc_->Text(doc_->keys_[static_cast<std::size_t>(cell().b >> 32) + i]);
}

std::optional<Node> Node::Find(std::string_view k) const {
  if (!IsObject()) return std::nullopt;
  for (std::size_t i = 0, n = size(); i < n; ++i)
    if (key(i) == k) return (*this)[i];
  return std::nullopt;
}

int Node::duplicateKey() const {
  if (!IsObject()) return -1;
  const auto& d = doc_->duplicates_;
  // The list is sorted by cell with at most one entry per object, so the search lands on this
  // object's entry, on a later object's, or at the end. Hence the check of it->first.
  auto it = std::lower_bound(d.begin(), d.end(), std::make_pair(index_, std::uint32_t{0}));
  return it != d.end() && it->first == index_ ? static_cast<int>(it->second) : -1;
}

std::string_view Document::Text(std::uint32_t offset) const {
  std::uint32_t n = 0;
  // Strings are packed back to back, so the length may sit at an unaligned address, which memcpy
  // can read. Storing a length also lets a string contain zero bytes.
  std::memcpy(&n, strings_.data() + offset, sizeof n);
  return {strings_.data() + offset + sizeof n, n};
}

std::size_t Document::memoryBytes() const {
  return cells_.capacity() * sizeof(detail::Cell) + keys_.capacity() * sizeof(std::uint32_t) + strings_.capacity() +
         duplicates_.capacity() * sizeof(duplicates_[0]);
}

// 1-based line and column of byte offset `pos`.
std::pair<std::size_t, std::size_t> LineColumn(const std::string& text, std::size_t pos) {
  pos = std::min(pos, text.size());
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < pos; ++i) {
    if (text[i] == '\n') ++line, col = 1;
    else ++col;
  }
  return {line, col};
}

namespace detail {

// How many children each container has, in the order the parser opens them, and the totals, so
// that the document's buffers are allocated once at their final size. Read from the raw text
// without checking it: the parser checks it afterwards, and a text it accepts is counted exactly.
struct Shape {
  std::vector<std::uint32_t> counts;
  std::size_t cells = 1;  // the root
  std::size_t keys = 0;
  std::size_t stringBytes = 0;  // an upper bound for strings and keys, with their lengths
};

// One pass with a stack of open containers. {"a":[1,2],"b":{}} gives counts 2, 2, 0 in opening
// order, 5 cells with the root, and 2 keys.
Shape CountShape(const std::string& t, int maxDepth) {
  struct Open {
    std::uint32_t id;
    std::uint32_t commas;
    bool any;
    bool object;
  };
  Shape shape;
  std::vector<Open> open;
  const std::size_t n = t.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = t[i];
    switch (c) {
      case '"': {
        if (!open.empty()) open.back().any = true;
        const std::size_t start = i;
        // Skipping the byte after a backslash keeps an escaped quote from ending the string, and
        // commas or brackets inside it are passed over. For "a", i - start is 2, so 6 bytes are
        // counted for the 5 stored; decoding escapes only shrinks the text.
        for (++i; i < n && t[i] != '"'; ++i)
          if (t[i] == '\\') ++i;
        shape.stringBytes += i - start + sizeof(std::uint32_t);
        break;
      }
      case '[':
      case '{':
        if (!open.empty()) open.back().any = true;
        // The containers still open keep a count of 0, so the builder soon stops storing, but it
        // goes on tracking depth and reports the nesting itself.
        if (static_cast<int>(open.size()) >= maxDepth) return shape;  // the parser refuses this one
        open.push_back({static_cast<std::uint32_t>(shape.counts.size()), 0, false, c == '{'});
        shape.counts.push_back(0);
        break;
      case ']':
      case '}': {
        if (open.empty()) return shape;  // the parser refuses a stray close
        const Open o = open.back();
        open.pop_back();
        // `any` tells [] from [7], neither of which has a comma: the first counts 0, the second 1.
        const std::uint32_t k = o.any ? o.commas + 1 : 0;
        shape.counts[o.id] = k;
        shape.cells += k;
        if (o.object) shape.keys += k;
        break;
      }
      case ',':
        if (!open.empty()) ++open.back().commas;
        break;
      case ' ':
      case '\t':
      case '\n':
      case '\r': break;
      default:
        if (!open.empty()) open.back().any = true;
    }
  }
  return shape;
}

// Takes the same events as TreeBuilder but fills buffers sized beforehand. A container claims
// cells for its children as it opens, which keeps siblings adjacent even when nested values come
// between them in the text.
struct DocumentBuilder : nlohmann::json_sax<nlohmann::json> {
  using Type = Value::Type;
  DocumentBuilder(Document& d, const Shape& s, int maxDepth) : doc(d), shape(s), maxDepth(maxDepth) {
    doc.cells_.resize(shape.cells);
    doc.keys_.resize(shape.keys);
    doc.strings_.reserve(shape.stringBytes);
  }

  bool null() override { return Put(Type::Null), true; }
  bool boolean(bool v) override {
    if (Cell* c = Put(Type::Bool)) c->a = v ? 1 : 0;
    return true;
  }
  bool number_integer(number_integer_t v) override {
    if (Cell* c = Put(Type::Int)) c->b = static_cast<std::uint64_t>(v);
    return true;
  }
  bool number_unsigned(number_unsigned_t v) override {
    if (Cell* c = Put(v <= static_cast<std::uint64_t>(INT64_MAX) ? Type::Int : Type::Unsigned)) c->b = v;
    return true;
  }
  bool number_float(number_float_t v, const string_t& s) override {
    if (Cell* c = Put(Type::Float)) {
      c->b = std::bit_cast<std::uint64_t>(v);
      c->a = AddText(s);
    }
    return true;
  }
  bool string(string_t& s) override {
    if (Cell* c = Put(Type::String)) c->a = AddText(s);
    return true;
  }
  bool binary(binary_t&) override { return false; }  // not produced by text JSON
  bool start_object(std::size_t) override { return Open(Type::Object); }
  bool key(string_t& k) override {
    if (broken) return true;
    Opened& o = open.back();
    if (o.key == o.keyEnd) return Break();
    doc.keys_[o.key++] = AddText(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override { return Open(Type::Array); }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) override {
    result.errorByte = position;
    result.error = e.what();
    if (auto p = result.error.find("syntax error"); p != std::string::npos) result.error = result.error.substr(p);
    return false;
  }

  // next and key advance as children and keys arrive, up to end and keyEnd. firstKey stays put,
  // because the duplicate check at the close needs the start of the range.
  struct Opened {
    std::uint32_t next, end, key, keyEnd, firstKey;
  };

  // The new value's cell: the root, or the next child of the open container; null once the
  // text has turned out not to match its counted shape (the parser then refuses it).
  Cell* Put(Type type) {
    if (broken) return nullptr;
    std::uint32_t at = 0;
    if (!open.empty()) {
      Opened& o = open.back();
      if (o.next == o.end) return Break(), nullptr;
      at = o.next++;
    } else if (rootDone) {
      return Break(), nullptr;
    } else {
      rootDone = true;
    }
    Cell& c = doc.cells_[at];
    c.type = static_cast<std::uint8_t>(type);
    return &c;
  }
  bool Open(Type type) {
    if (depth >= maxDepth) {
      result.error = "JSON nested deeper than " + std::to_string(maxDepth) + " levels";
      return false;
    }
    // Counted even when broken, as `open` stops growing then and could not give the depth. Close
    // lowers it before its own broken test for the same reason.
    ++depth;
    Cell* c = Put(type);
    if (!c) return true;
    if (nextContainer >= shape.counts.size()) return Break();
    // Containers open here in the order CountShape numbered them, so the next count belongs to
    // this one.
    const std::uint32_t count = shape.counts[nextContainer++];
    const bool object = type == Type::Object;
    if (freeCell + count > doc.cells_.size() || (object && freeKey + count > doc.keys_.size())) return Break();
    c->a = count;
    // In {"a":[1,2],"b":{}} the root takes cells 1 and 2 and keys 0 and 1. The array in cell 1
    // then takes cells 3 and 4, and the empty object in cell 2 gets count 0.
    c->b = freeCell | (object ? static_cast<std::uint64_t>(freeKey) << 32 : 0);
    open.push_back({freeCell, freeCell + count, freeKey, object ? freeKey + count : freeKey, freeKey});
    freeCell += count;
    if (object) freeKey += count;
    openCells.push_back(static_cast<std::uint32_t>(c - doc.cells_.data()));
    return true;
  }
  bool Close() {
    --depth;
    if (broken) return true;
    const Opened o = open.back();
    // A container must have used up its block exactly. An array's key and keyEnd are equal from
    // the start, so the second test concerns objects.
    if (o.next != o.end || o.key != o.keyEnd) return Break();
    const std::uint32_t cell = openCells.back();
    if (doc.cells_[cell].type == static_cast<std::uint8_t>(Type::Object)) NoteDuplicate(cell, o.firstKey, o.keyEnd);
    open.pop_back();
    openCells.pop_back();
    return true;
  }
  // Returns true so that the parser reads on and reports its own fault with a position; from here
  // on Put yields null and nothing more is stored.
  bool Break() {
    broken = true;
    return true;
  }
  // Returns an offset, not a pointer, so it stays good if the buffer grows. kMaxFileBytes keeps
  // offsets well within 32 bits.
  std::uint32_t AddText(const std::string& s) {
    const auto at = static_cast<std::uint32_t>(doc.strings_.size());
    const auto n = static_cast<std::uint32_t>(s.size());
    doc.strings_.append(reinterpret_cast<const char*>(&n), sizeof n);
    doc.strings_.append(s);
    return at;
  }
  void NoteDuplicate(std::uint32_t cell, std::uint32_t first, std::uint32_t end) {
    const std::uint32_t n = end - first;
    if (n < 2) return;
    auto k = [&](std::uint32_t i) { return doc.Text(doc.keys_[first + i]); };
    std::uint32_t found = n;
    if (n <= 16) {
      for (std::uint32_t i = 1; i < n && found == n; ++i)
        for (std::uint32_t j = 0; j < i; ++j)
          if (k(i) == k(j)) {
            found = i;
            break;
          }
    } else {
      std::vector<std::uint32_t> order(n);
      for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return k(a) < k(b); });
      for (std::uint32_t i = 1; i < n; ++i)
        if (k(order[i]) == k(order[i - 1])) found = std::min(found, order[i]);
    }
    // Inner objects close before the ones around them, so entries arrive out of cell order. Parse
    // sorts them at the end, which the binary search in Node::duplicateKey relies on.
    if (found < n) doc.duplicates_.emplace_back(cell, found);
  }

  Document& doc;
  const Shape& shape;
  int maxDepth;
  ParseResult result;
  bool broken = false;
  bool rootDone = false;
  int depth = 0;
  std::uint32_t nextContainer = 0;
  // Cell 0 is the root's, so children are handed out from 1.
  std::uint32_t freeCell = 1, freeKey = 0;
  std::vector<Opened> open;
  std::vector<std::uint32_t> openCells;
};

}  // namespace detail

ParseResult Parse(const std::string& text, Document& out, int maxDepth) {
  out = Document{};
  if (text.size() > kMaxFileBytes) return ParseResult{false, 0, TooLarge(text.size())};
  const detail::Shape shape = detail::CountShape(text, maxDepth);
  detail::DocumentBuilder builder(out, shape, maxDepth);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &builder);
  } catch (const std::exception& e) {  // the parser reports through parse_error; this is a backstop
    builder.result.error = e.what();
  }
  if (ok && builder.broken) {  // cannot happen for a text the parser accepts; kept as a refusal
    ok = false;
    builder.result.error = "the JSON text could not be laid out";
  }
  builder.result.ok = ok;
  if (!ok) {
    if (builder.result.error.empty()) builder.result.error = "invalid JSON";
    ParseResult r = builder.result;
    // Unlike the Value form, a refused text leaves nothing behind: empty() is true, and there are
    // no half-filled cells to read.
    out = Document{};
    return r;
  }
  std::sort(out.duplicates_.begin(), out.duplicates_.end());
  return builder.result;
}

}  // namespace rt::scenejson
