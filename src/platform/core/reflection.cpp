// Reflection tables: lookups along the base chain, the class registry, fields as text.
#include "platform/core/reflection.h"
#include "platform/core/number_text.h"

#include <cxxabi.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "platform/core/engine.h"

namespace rt {

// Looks up fields and handlers in class tables, keeps the registry of classes by name, and turns
// field values and handler arguments into text and back. Lookups walk from a class to its bases
// through the base function pointer, which is null at the top of the chain. FieldToText and
// FieldFromText get a field's address from its FieldInfo and switch on its kind, so the kind must
// match the real C++ type behind that address. The parsers report bad text by returning false, and
// their callers turn that into a message.
const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Bool: return "bool";
  }
  return "?";
}

// List types recurse through their element, so a vector of float vectors reads
// "list<list<float>>". A component reference is named after the class it points to.
std::string TypeDesc::Name() const {
  switch (kind) {
    case FieldKind::Bool: return "bool";
    case FieldKind::Int: return "int";
    case FieldKind::Float: return "float";
    case FieldKind::Double: return "double";
    case FieldKind::String: return "string";
    case FieldKind::Vector2: return "vector2";
    case FieldKind::Vector3: return "vector3";
    case FieldKind::Color: return "color";
    case FieldKind::ObjectRef: return "Object";
    case FieldKind::TransformRef: return "Transform";
    case FieldKind::ComponentRef: return componentClass()->name;
    case FieldKind::AssetRef: return std::string("asset<") + assetType + ">";
    case FieldKind::Event: return "event";
    case FieldKind::List: return "list<" + element->Name() + ">";
  }
  return "?";
}

// The search starts at the most derived class, so a field there hides a base field of the same
// name. The pointer returned points into the class's own fields vector and is good only while that
// vector is unchanged.
const FieldInfo* ClassInfo::FindField(std::string_view n) const {
  for (const ClassInfo* k = this; k; k = k->base ? k->base() : nullptr)
    for (const FieldInfo& f : k->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const HandlerInfo* ClassInfo::FindHandler(std::string_view n) const {
  for (const ClassInfo* k = this; k; k = k->base ? k->base() : nullptr)
    for (const HandlerInfo& h : k->handlers)
      if (h.name == n) return &h;
  return nullptr;
}

// The chain is gathered from derived to base and then read backwards: for C derived from B derived
// from A, the fields come out as A's, B's, C's. Unlike FindField, this lists both fields when a
// derived class reuses a base name.
std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* k = this; k; k = k->base ? k->base() : nullptr) chain.push_back(k);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
  return out;
}

std::vector<const HandlerInfo*> ClassInfo::AllHandlers() const {
  std::vector<const ClassInfo*> chain;
  for (const ClassInfo* k = this; k; k = k->base ? k->base() : nullptr) chain.push_back(k);
  std::vector<const HandlerInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const HandlerInfo& h : (*it)->handlers) out.push_back(&h);
  return out;
}

// Compares addresses, not names, which works because ClassOf keeps a single ClassInfo for each
// class. A class counts as being itself.
bool ClassInfo::IsA(const ClassInfo& other) const {
  for (const ClassInfo* k = this; k; k = k->base ? k->base() : nullptr)
    if (k == &other) return true;
  return false;
}

namespace {
// A function-local static, because DINO_COMPONENT registers classes during static initialisation,
// where the order between source files is not fixed; the map is built on first use. std::less<>
// lets Find search with a string_view without making a string.
std::map<std::string, const ClassInfo*, std::less<>>& Registry() {
  static std::map<std::string, const ClassInfo*, std::less<>> r;
  return r;
}
}  // namespace

// Keeps a pointer to `cls`, which must therefore outlive the registry's use. Adding a second class
// under the same name replaces the first.
void ClassRegistry::Add(const ClassInfo& cls) { Registry()[cls.name] = &cls; }

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<const ClassInfo*> out;
  for (auto& [n, c] : Registry()) out.push_back(c);
  return out;
}

std::string detail::ClassNameFromType(const char* mangled) {
  int status = 0;
  // The demangler allocates its result with malloc, so it is released with free below, which also
  // accepts null. When demangling fails the mangled name is used as it is.
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : mangled;
  std::free(d);
  // Game classes are spelled without namespaces in scene files.
  if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
  return name;
}

// ---------------------------------------------------------------- text

namespace {
std::string FloatText(double v) {
  // The longest shortest-form double, such as "-2.2250738585072014e-308", takes 24 characters, so
  // 32 are enough and the error code needs no check.
  char buf[32];
  auto r = ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// Floats need their own overload: widened to double, 0.1f would be written as
// "0.10000000149011612" instead of "0.1".
std::string FloatText(float v) {
  char buf[32];
  auto r = ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// `p` is the address of the field itself, so for a reference it points to a pointer. Lists call
// back into this function for each element.
std::string ValueText(void* p, const TypeDesc& t) {
  switch (t.kind) {
    case FieldKind::Bool: return *static_cast<bool*>(p) ? "true" : "false";
    case FieldKind::Int: return std::to_string(*static_cast<int*>(p));
    case FieldKind::Float: return FloatText(*static_cast<float*>(p));
    case FieldKind::Double: return FloatText(*static_cast<double*>(p));
    case FieldKind::String: return *static_cast<std::string*>(p);
    case FieldKind::Vector2: {
      auto v = *static_cast<Vector2*>(p);
      return FloatText(v.x) + " " + FloatText(v.y);
    }
    case FieldKind::Vector3: {
      auto v = *static_cast<Vector3*>(p);
      return FloatText(v.x) + " " + FloatText(v.y) + " " + FloatText(v.z);
    }
    case FieldKind::Color: {
      auto v = *static_cast<Color*>(p);
      return FloatText(v.r) + " " + FloatText(v.g) + " " + FloatText(v.b) + " " + FloatText(v.a);
    }
    case FieldKind::ObjectRef: {
      Object* o = *static_cast<Object**>(p);
      return o ? o->path() : "null";
    }
    case FieldKind::TransformRef: {
      Transform* tr = *static_cast<Transform**>(p);
      return tr ? tr->gameObject().path() : "null";
    }
    case FieldKind::ComponentRef: {
      // Read through the typed accessor, because the field holds a pointer to the derived class
      // and converting that to Component* may change the address.
      Component* c = t.getComponent(p);
      return c ? c->gameObject().path() : "null";
    }
    case FieldKind::AssetRef: {
      Asset* a = t.getAsset(p);
      return a ? a->name() : "null";
    }
    // Each persistent binding is written as path:component.method, giving for example
    // "[Canvas/Panel:Door.Open, null:Door.Close]" when the second has no target.
    case FieldKind::Event: {
      auto* e = static_cast<Event*>(p);
      std::string s = "[";
      for (std::size_t i = 0; i < e->persistent.size(); ++i) {
        const auto& b = e->persistent[i];
        if (i) s += ", ";
        s += (b.target ? b.target->path() : std::string("null")) + ":" + b.component + "." + b.method;
      }
      return s + "]";
    }
    case FieldKind::List: {
      std::string s = "[";
      std::size_t n = t.listSize(p);
      for (std::size_t i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += ValueText(t.listAt(p, i), *t.element);
      }
      return s + "]";
    }
  }
  return "";
}

// n finite numbers, written to `out` only when all of them are good.
bool ParseFloats(std::string_view text, float* out, int n) {
  std::string s(text);
  std::istringstream in(s);
  // Four slots, enough for a colour, so `n` must not exceed 4.
  float v[4];
  for (int i = 0; i < n; ++i)
    if (!(in >> v[i]) || !std::isfinite(v[i])) return false;
  // Anything but blanks after the last number is refused: for two numbers "1 2 " is good and "1 2
  // 3" is not.
  std::string rest;
  if (in >> rest) return false;
  std::copy(v, v + n, out);
  return true;
}

bool ParseInt(std::string_view text, int* out) {
  auto r = std::from_chars(text.data(), text.data() + text.size(), *out);
  // The whole text must be used up, so "12x" is refused although 12 was read. A number too large
  // for an int is refused through the error code.
  return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty();
}

// A finite number ("nan" and "inf", which strtod reads, are refused: no field holds them).
bool ParseDouble(std::string_view text, double* out) {
  std::string s(text);
  char* end = nullptr;
  *out = std::strtod(s.c_str(), &end);
  // Comparing `end` with the end of the text refuses trailing characters. Overflow is caught too,
  // since strtod returns an infinity for "1e999".
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(*out);
}

// A finite number that fits a float (converting a larger double is undefined).
bool ParseFloat(std::string_view text, float* out) {
  double d;
  // "1e39" is a finite double but lies above FLT_MAX, about 3.4e38, so it is refused before the
  // cast.
  if (!ParseDouble(text, &d) || std::fabs(d) > FLT_MAX) return false;
  *out = static_cast<float>(d);
  return true;
}
}  // namespace

std::string FieldToText(Component& c, const FieldInfo& f) { return ValueText(f.address(c), f.type); }

// `f` must belong to the class of `c` or one of its bases, since the address function casts the
// component without checking.
bool FieldFromText(Component& c, const FieldInfo& f, std::string_view text, std::string* error) {
  void* p = f.address(c);
  // Returns false so that a case can report and leave in one statement; `error` may be null.
  auto fail = [&](const std::string& why) {
    if (error) *error = "field " + f.name + " (" + f.type.Name() + "): " + why;
    return false;
  };
  switch (f.type.kind) {
    case FieldKind::Bool:
      if (text == "true" || text == "1") *static_cast<bool*>(p) = true;
      else if (text == "false" || text == "0") *static_cast<bool*>(p) = false;
      else return fail("expected true or false, got \"" + std::string(text) + "\"");
      return true;
    case FieldKind::Int:
      if (!ParseInt(text, static_cast<int*>(p))) return fail("expected an integer, got \"" + std::string(text) + "\"");
      return true;
    case FieldKind::Float:
      if (!ParseFloat(text, static_cast<float*>(p)))
        return fail("expected a finite number, got \"" + std::string(text) + "\"");
      return true;
    case FieldKind::Double: {
      double d;
      if (!ParseDouble(text, &d)) return fail("expected a finite number, got \"" + std::string(text) + "\"");
      *static_cast<double*>(p) = d;
      return true;
    }
    // Any text is accepted, so "null" is stored here as a four-letter string and does not clear
    // the field.
    case FieldKind::String: *static_cast<std::string*>(p) = std::string(text); return true;
    case FieldKind::Vector2:
      // The numbers are written from x onwards, which relies on the vector's members being
      // adjacent floats in this order; the colour case does the same from r.
      if (!ParseFloats(text, &static_cast<Vector2*>(p)->x, 2)) return fail("expected \"x y\"");
      return true;
    case FieldKind::Vector3:
      if (!ParseFloats(text, &static_cast<Vector3*>(p)->x, 3)) return fail("expected \"x y z\"");
      return true;
    case FieldKind::Color:
      if (!ParseFloats(text, &static_cast<Color*>(p)->r, 4)) return fail("expected \"r g b a\"");
      return true;
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef: {
      // The three reference kinds share one path lookup. "null" skips it and leaves `o` null,
      // which clears the field below, while an unknown path is an error.
      Object* o = nullptr;
      if (text != "null") {
        o = c.gameObject().engine().FindPath(text);
        if (!o) return fail("no object at \"" + std::string(text) + "\"");
      }
      if (f.type.kind == FieldKind::ObjectRef) *static_cast<Object**>(p) = o;
      else if (f.type.kind == FieldKind::TransformRef) *static_cast<Transform**>(p) = o ? &o->transform() : nullptr;
      else {
        // Takes the first live component whose class is the field's class or derives from it. An
        // object without one is an error, but "null" passes with no target.
        Component* target = nullptr;
        if (o) {
          for (auto& comp : o->components())
            if (!comp->destroyed() && comp->classInfo().IsA(*f.type.componentClass())) {
              target = comp.get();
              break;
            }
          if (!target) return fail("no " + f.type.Name() + " on \"" + std::string(text) + "\"");
        }
        f.type.setComponent(p, target);
      }
      return true;
    }
    case FieldKind::AssetRef: {
      Asset* a = nullptr;
      if (text != "null") {
        // The search is given the field's asset type as well as the name.
        a = c.gameObject().engine().FindAsset(f.type.assetType, text);
        if (!a) return fail("no " + f.type.Name() + " named \"" + std::string(text) + "\"");
      }
      f.type.setAsset(p, a);
      return true;
    }
    // ValueText can write these two kinds, but their text cannot be read back.
    case FieldKind::Event:
    case FieldKind::List: return fail("cannot be set from text");
  }
  return fail("unknown type");
}

// A case that succeeds returns at once, and one that finds bad text breaks out to the shared
// message at the end. `out` is written only on success.
bool ParseHandlerArg(ArgKind kind, std::string_view text, HandlerArg* out, std::string* error) {
  switch (kind) {
    case ArgKind::None: *out = std::monostate{}; return true;
    case ArgKind::Int: {
      int v;
      if (!ParseInt(text, &v)) break;
      *out = v;
      return true;
    }
    case ArgKind::Float: {
      float v;
      if (!ParseFloat(text, &v)) break;
      *out = v;
      return true;
    }
    case ArgKind::String: *out = std::string(text); return true;
    case ArgKind::Bool:
      // Stricter than a bool field, which also takes "1" and "0".
      if (text == "true") *out = true;
      else if (text == "false") *out = false;
      else break;
      return true;
  }
  if (error) *error = std::string("expected a ") + ArgKindName(kind) + " argument, got \"" + std::string(text) + "\"";
  return false;
}

// For a handler that returns a Routine, the `call` made by ClassBuilder creates the routine and
// starts it on the component, so callers need not tell the two sorts apart.
void CallHandler(Component& c, const HandlerInfo& h, const HandlerArg& arg) { h.call(c, arg); }

}  // namespace rt
