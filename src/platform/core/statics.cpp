// The statics registry: process-start values, reads and writes by name, reset.
#include "platform/core/statics.h"
#include "platform/core/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace rt {
namespace {
// Keeps one table of named variables, each entry holding the variable's address and a copy of its
// value at registration. The table is a function-local static, so it exists as soon as the first
// registration needs it, whichever source file's static initialisers run first. Reads and writes
// look an entry up by name, then use the variant alternative of `initial` to pick the type behind
// the untyped address. The variables themselves stay with their owners; only the addresses are
// kept here.
std::vector<Statics::Entry>& Entries() {
  static std::vector<Statics::Entry> e;
  return e;
}
std::string Text(const Statics::Value& v) {
  struct V {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int i) const { return std::to_string(i); }
    std::string operator()(float f) const {
      char buf[32];
      auto r = ToChars(buf, buf + sizeof buf, f);
      return std::string(buf, r.ptr);
    }
    std::string operator()(double d) const {
      char buf[32];
      auto r = ToChars(buf, buf + sizeof buf, d);
      return std::string(buf, r.ptr);
    }
    std::string operator()(const std::string& s) const { return s; }
  };
  return std::visit(V{}, v);
}
// `init` only supplies the type; the value returned is the live one at `address`.
Statics::Value Current(const Statics::Entry& e) {
  return std::visit(
      [&](const auto& init) -> Statics::Value {
        using T = std::decay_t<decltype(init)>;
        return *static_cast<T*>(e.address);
      },
      e.initial);
}
}  // namespace

// Inserting at the lower bound keeps the table sorted by name. An insertion can move entries, so a
// pointer from Find holds only until the next Add.
void Statics::Add(Entry entry) {
  auto& v = Entries();
  auto it =
      std::lower_bound(v.begin(), v.end(), entry.name, [](const Entry& a, const std::string& n) { return a.name < n; });
  v.insert(it, std::move(entry));
}

const std::vector<Statics::Entry>& Statics::All() { return Entries(); }

const Statics::Entry* Statics::Find(std::string_view name) {
  for (const Entry& e : Entries())
    if (e.name == name) return &e;
  return nullptr;
}

bool Statics::GetValue(std::string_view name, Value* out) {
  const Entry* e = Find(name);
  if (!e) return false;
  *out = Current(*e);
  return true;
}

bool Statics::Get(std::string_view name, std::string* out) {
  Value v;
  if (!GetValue(name, &v)) return false;
  *out = Text(v);
  return true;
}

const char* Statics::TypeName(const Entry& e) {
  static const char* names[] = {"bool", "int", "float", "double", "string"};
  // The names follow the order of the alternatives in `Value`, as do the case numbers in Set; all
  // three must change together.
  return names[e.initial.index()];
}

bool Statics::Set(std::string_view name, std::string_view text, std::string* error) {
  const Entry* e = Find(name);
  if (!e) {
    if (error) *error = "no static named " + std::string(name);
    return false;
  }
  std::string s(text);
  auto bad = [&]() {
    if (error) *error = "static " + e->name + " is " + TypeName(*e) + ", got \"" + s + "\"";
    return false;
  };
  switch (e->initial.index()) {
    case 0:
      if (s == "true") *static_cast<bool*>(e->address) = true;
      else if (s == "false") *static_cast<bool*>(e->address) = false;
      else return bad();
      return true;
    case 1: {
      int v;
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      // The whole text must be consumed: "12x" stops at the x and is refused, as is a number too
      // large for int.
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return bad();
      *static_cast<int*>(e->address) = v;
      return true;
    }
    case 2:
    case 3: {
      char* end = nullptr;
      double d = std::strtod(s.c_str(), &end);
      // Empty text needs its own test: strtod would leave `end` at the start, which is also the
      // finish, and 0 would be stored.
      if (s.empty() || end != s.c_str() + s.size()) return bad();
      if (e->initial.index() == 2) *static_cast<float*>(e->address) = static_cast<float>(d);
      else *static_cast<double*>(e->address) = d;
      return true;
    }
    default: *static_cast<std::string*>(e->address) = s; return true;
  }
}

bool Statics::SetInRange(std::string_view name, std::string_view text, std::string* error) {
  const Entry* e = Find(name);
  if (e && (e->initial.index() == 1 || e->initial.index() == 2 || e->initial.index() == 3)) {
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    const bool number = !s.empty() && end == s.c_str() + s.size();
    // The negated form also refuses NaN, which fails both comparisons. Text that is no number
    // falls through to Set for its type message; for an int ranged 0 to 3, "5" stops here, while
    // "2.5" passes and Set refuses it.
    if (number && !(v >= e->low && v <= e->high)) {
      if (error)
        *error = "static " + e->name + " is " + ShortestText(e->low) + " to " + ShortestText(e->high) +
                 " in this game, got \"" + s + "\"";
      return false;
    }
  }
  return Set(name, text, error);
}

void Statics::ResetAll() {
  for (const Entry& e : Entries()) {
    std::visit(
        [&](const auto& init) {
          using T = std::decay_t<decltype(init)>;
          *static_cast<T*>(e.address) = init;
        },
        e.initial);
  }
}

}  // namespace rt
