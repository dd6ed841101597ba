// The scene file's reader: every check a scene file passes (keys, classes, value types,
// ranges, references, side files) and the conversion of its values into fields.
#include "platform/scene/detail/scene_reader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/scene/checked_reader.h"

namespace rt::scenefile {

namespace {

// Declared ahead because Reader::Write calls it and its definition follows the class. Reading a
// scene goes through ReadPlan, which fills and checks the plan and throws a Refusal at the first
// fault. Once the objects exist, WriteFields converts each kept JSON value again through the same
// ReadValue and passes the result to Apply, which stores it in the component's field.
void Apply(void* p, const TypeDesc& t, const PlanValue& v, const std::vector<Object*>& objs);

using checked::PointerToken;

// A JSON path ("/objects/0/components/1/fields/speed"), spelled out only when a message needs it.
struct Loc {
  // A Prefix ends the chain and holds a ready-made path; a Member or Element adds one step to its
  // parent's path.
  enum Kind : std::uint8_t { Prefix, Member, Element };
  const Loc* parent = nullptr;
  std::string_view key;  // Prefix: the whole path; Member: the key
  std::size_t index = 0;
  Kind kind = Prefix;
  // Walks up to the Prefix and builds the path on the way back: Prefix "/objects", Element 0,
  // Member "name" gives "/objects/0/name". Keys go through PointerToken, indices are printed as
  // they are.
  std::string Str() const {
    if (kind == Prefix) return std::string(key);
    return parent->Str() + "/" + (kind == Member ? PointerToken(key) : std::to_string(index));
  }
};
// Makes one step below `parent`. The result points at `parent` and views `key`; it owns neither,
// which keeps it cheap enough to make for values that turn out to be fine.
Loc At(const Loc& parent, std::string_view key) { return Loc{&parent, key, 0, Loc::Member}; }
Loc At(const Loc& parent, std::size_t index) { return Loc{&parent, {}, index, Loc::Element}; }

// What a value is, for messages; containers are described, not printed.
std::string Describe(const Json& v) {
  switch (v.type()) {
    case Json::Type::Null: return "null";
    case Json::Type::Bool: return v.boolean() ? "true" : "false";
    case Json::Type::Int:
    case Json::Type::Unsigned:
    case Json::Type::Float: return "number " + v.text();
    case Json::Type::String:
      // Long strings are cut to their first 40 bytes so that one value cannot swamp the message.
      if (v.text().size() > 40) return "string \"" + v.text().substr(0, 40) + "...\"";
      return "string \"" + v.text() + "\"";
    case Json::Type::Array:
      if (v.size() == 0) return "an empty array";
      return "an array of " + std::to_string(v.size()) + (v.size() == 1 ? " element" : " elements");
    case Json::Type::Object: return "an object";
  }
  return "a value";
}

// An int from an integral JSON number; false when it is not one or does not fit.
bool IntValue(const Json& v, int* out) {
  // The bounds are compared on the wide integer before the cast. 2147483648, one more than
  // INT_MAX, gives false instead of a wrapped value, and `out` is then left untouched.
  if (v.type() != Json::Type::Int || v.integer() < INT_MIN || v.integer() > INT_MAX) return false;
  *out = static_cast<int>(v.integer());
  return true;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The transform's own ranges: positions within the world's bound, rotations within ten turns
// either way, scales up to a thousandfold (0 flattens, a minus mirrors).
constexpr FieldRange kRotationRange{-3600, 3600};
constexpr FieldRange kScaleRange{-1e3, 1e3};

// A range's bound for messages: whole numbers in full ("100000"), others in shortest form.
std::string RangeBound(double v) {
  // "%g" alone would print 1000000 as "1e+06", hence the whole-number branch, while 0.25 still
  // comes out as "0.25". Below 1e15 a whole number has at most 15 digits, so it fits the buffer
  // with its sign.
  char buf[32];
  if (v == std::trunc(v) && std::fabs(v) < 1e15) std::snprintf(buf, sizeof buf, "%.0f", v);
  else std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

// Serves both stages: ReadPlan makes one to fill the plan through Read, and WriteFields makes
// another over the finished plan to convert values through Write. Both need the same folder, or a
// side file would resolve to a different path at Build than the one checked at Prepare.
class Reader {
 public:
  // `folder`: the scene file's folder, which side files are named from.
  Reader(Engine& engine, std::vector<PlanObject>& objects, PathIndex& index, std::filesystem::path folder)
      : engine_(engine), objects_(objects), index_(index), folder_(std::move(folder)) {}

  // Stops at the first fault by throwing, so whatever has been added to the plan by then is
  // incomplete and must not be built.
  void Read(const Json& doc) {
    if (!doc.IsObject()) Fail(Loc{}, "expected a JSON object with an \"objects\" array, got " + Describe(doc));
    CheckKeys(doc, Loc{}, {"objects"}, "top-level key");
    const std::optional<Json> list = doc.Find("objects");
    // A document without "objects" is valid and gives an empty plan.
    if (!list) return;
    const Loc at = Loc{nullptr, "/objects", 0, Loc::Prefix};
    if (!list->IsArray()) Fail(at, "expected an array of objects, got " + Describe(*list));
    objects_.reserve(CountObjects(*list));
    // Pass 1: the hierarchy and the component classes, so references may point anywhere.
    for (std::size_t i = 0; i < list->size(); ++i) ReadObject((*list)[i], At(at, i), -1, i, 0);
    // Pass 2: field values, with every object and component known.
    std::size_t source = 0;
    // ReadObject adds an object's components to sources_ before it goes on to the children, so
    // sources_ runs in the same order as this double loop. A root A with two components, its child
    // B with one and a second root C with one give A0, A1, B0, C0. A change to either order would
    // pair components with the wrong JSON.
    for (std::size_t o = 0; o < objects_.size(); ++o)
      for (std::size_t c = 0; c < objects_[o].components.size(); ++c) ReadFields(o, c, sources_[source++]);
    sources_ = {};
  }

  // Converts a checked field's value into the field of `c`; `where` names the component for
  // messages. Lists are written element by element, so no converted copy of one exists whole.
  void Write(Component& c, const PlanField& f, const ClassInfo& cls, const std::string& where,
             const std::vector<Object*>& objs) {
    const Loc src{nullptr, where, 0, Loc::Prefix};
    const Loc at = At(At(src, "fields"), f.field->name);
    Write(f.field->address(c), f.field->type, f.value, at, Context{f.field, &cls, 0}, objs);
  }

  // The JSON path of an object or of one of its components, rebuilt for messages.
  std::string ObjectWhere(int o) const {
    // Follows the parents up to the root and adds each object's slot, its position in its own list
    // and not its plan index. The first child of the third root gives "/objects/2/children/0".
    const PlanObject& p = objects_[o];
    return (p.parent < 0 ? std::string("/objects") : ObjectWhere(p.parent) + "/children") + "/" +
           std::to_string(p.slot);
  }

 private:
  // The object's path: its names from the root down, joined with '/'.
  std::string PathOf(int o) const {
    const PlanObject& p = objects_[o];
    std::string name(p.name);
    return p.parent < 0 ? name : PathOf(p.parent) + "/" + name;
  }

  // Objects in a list of objects and their children, as far as the shapes are right (for
  // reserving the plan; the reading itself refuses wrong shapes).
  static std::size_t CountObjects(const Json& list) {
    // Two roots, the first with three childless children, count as 2 + 3 = 5. This runs before
    // ReadObject's depth check, so here the recursion is bounded only by the nesting limit given
    // to the parser.
    std::size_t n = list.size();
    for (std::size_t i = 0; i < list.size(); ++i)
      if (const std::optional<Json> ch = list[i].Find("children"); ch && ch->IsArray()) n += CountObjects(*ch);
    return n;
  }

  // The one way out for a fault in the scene. The path is spelled out here; Prepare or WriteFields
  // catches the Refusal.
  [[noreturn]] void Fail(const Loc& where, std::string what) { throw Refusal{where.Str(), std::move(what)}; }

  // Refuses a repeated key, and (when `allowed` is not empty) any key not in `allowed`.
  void CheckKeys(const Json& j, const Loc& where, std::initializer_list<const char*> allowed, const char* what) {
    // duplicateKey() is the index of a repeated key, or negative when there is none. This is
    // checked even when the caller gives no list of allowed keys.
    if (j.duplicateKey() >= 0) {
      const std::string_view k = j.key(static_cast<std::size_t>(j.duplicateKey()));
      Fail(At(where, k), "duplicate key " + Quoted(k));
    }
    // An empty list means that the caller judges the names itself, as ReadFields does by looking
    // each key up in the class.
    if (allowed.size() == 0) return;
    for (std::size_t i = 0; i < j.size(); ++i) {
      const std::string_view key = j.key(i);
      bool known = false;
      for (const char* a : allowed) known = known || key == a;
      if (known) continue;
      std::vector<std::string> names(allowed.begin(), allowed.end());
      Fail(At(where, key), std::string("unknown ") + what + " " + Quoted(key) + " (expected " + Join(names) + ")");
    }
  }

  // Reads one object and then its children, depth first. The object is checked and stored before
  // its children are read, which gives the plan its order of parents before children. Field values
  // are not looked at yet, because they may refer to objects that come later in the file.
  void ReadObject(const Json& j, const Loc& where, int parent, std::size_t slot, int depth) {
    // Roots have depth 0 and an object at exactly kMaxDepth is still accepted, so a chain may hold
    // kMaxDepth + 1 objects.
    if (depth > kMaxDepth) Fail(where, "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.IsObject()) Fail(where, "expected an object, got " + Describe(j));
    CheckKeys(j, where,
              {"name", "tag", "active", "position", "rotation", "scale", "surviveLoads", "components", "children"},
              "object key");

    PlanObject obj;
    obj.parent = parent;
    obj.slot = static_cast<std::uint32_t>(slot);
    const std::optional<Json> name = j.Find("name");
    if (!name) Fail(where, "an object needs a \"name\"");
    if (!name->IsString()) Fail(At(where, "name"), "expected the object's name as a string, got " + Describe(*name));
    obj.name = name->str();
    // Resolve cuts a path at each '/' and looks the pieces up by name, so a name that is empty or
    // holds a slash could not be referred to properly.
    if (obj.name.empty()) Fail(At(where, "name"), "expected a non-empty object name");
    if (obj.name.find('/') != std::string::npos)
      Fail(At(where, "name"), "object names cannot contain '/' (it separates the parts of a reference path)");

    if (const std::optional<Json> t = j.Find("tag")) {
      if (!t->IsString()) Fail(At(where, "tag"), "expected the tag as a string, got " + Describe(*t));
      obj.tag = t->str();
    }
    if (const std::optional<Json> a = j.Find("active")) obj.active = Bool(*a, At(where, "active"), "active");
    if (const std::optional<Json> p = j.Find("position"))
      obj.position = Vec3(*p, At(where, "position"), "position", ranges::kPosition);
    // The range is checked on the angles as written, before Euler turns them into a quaternion:
    // [0, 3600, 0] passes and [0, 3601, 0] is refused.
    if (const std::optional<Json> r = j.Find("rotation"))
      obj.rotation = Quaternion::Euler(Vec3(*r, At(where, "rotation"), "rotation (Euler degrees)", kRotationRange));
    if (const std::optional<Json> s = j.Find("scale")) obj.scale = Vec3(*s, At(where, "scale"), "scale", kScaleRange);
    if (const std::optional<Json> s = j.Find("surviveLoads")) {
      // The object itself is not in objects_ yet, so its path is put together from the parent's
      // path and its own name.
      if (parent >= 0)
        Fail(At(where, "surviveLoads"), "surviveLoads is only allowed on root objects (" + PathOf(parent) + "/" +
                                            std::string(obj.name) +
                                            " is a child; its root decides whether it survives loads)");
      obj.surviveLoads = Bool(*s, At(where, "surviveLoads"), "surviveLoads");
    }

    if (const std::optional<Json> cs = j.Find("components")) {
      Loc at = At(where, "components");
      if (!cs->IsArray()) Fail(at, "expected an array of components, got " + Describe(*cs));
      for (std::size_t i = 0; i < cs->size(); ++i) {
        PlanComponent pc;
        // Only the class and the enabled flag are settled now. Pass 2 needs the classes of all
        // components to check references and event bindings.
        ReadComponentHead((*cs)[i], At(at, i), pc);
        obj.components.push_back(std::move(pc));
        // Kept for pass 2, which reads the fields from it; Read explains the order it relies on.
        sources_.push_back((*cs)[i]);
      }
    }

    // The index this object is about to get. Children refer to their parent by it and not by a
    // pointer into objects_.
    int self = static_cast<int>(objects_.size());
    objects_.push_back(std::move(obj));
    // The object is stored first because Insert and PathOf look it up in objects_ by its index.
    // Insert gives the index of an object that already has this name under the same parent, or a
    // negative number when the name is new there.
    if (int other = index_.Insert(objects_, self); other >= 0)
      Fail(At(where, "name"), "duplicate object path " + Quoted(PathOf(self)) + " (also at " + ObjectWhere(other) +
                                  "): names must differ among siblings and among root objects, or references "
                                  "would be ambiguous");

    if (const std::optional<Json> ch = j.Find("children")) {
      Loc at = At(where, "children");
      if (!ch->IsArray()) Fail(at, "expected an array of child objects, got " + Describe(*ch));
      for (std::size_t i = 0; i < ch->size(); ++i) ReadObject((*ch)[i], At(at, i), self, i, depth + 1);
    }
  }

  // Fills in the class and the enabled flag, and checks that "fields", when present, is an object.
  // What is inside it is left to ReadFields in pass 2.
  void ReadComponentHead(const Json& j, const Loc& where, PlanComponent& pc) {
    if (!j.IsObject()) Fail(where, "expected a component object, got " + Describe(j));
    CheckKeys(j, where, {"type", "enabled", "fields"}, "component key");
    const std::optional<Json> type = j.Find("type");
    if (!type) Fail(where, "a component needs a \"type\" (its class name)");
    if (!type->IsString()) Fail(At(where, "type"), "expected a component class name, got " + Describe(*type));
    const std::string name = type->text();
    pc.cls = ClassRegistry::Find(name);
    if (!pc.cls) Fail(At(where, "type"), "unknown component class " + Quoted(name));
    // Build adds the component through its class, so a class that cannot be created has to be
    // refused here, before any object is made.
    if (!pc.cls->create)
      Fail(At(where, "type"), "component class " + Quoted(name) +
                                  " cannot be added by a scene (it is abstract or has no default constructor)");
    if (const std::optional<Json> e = j.Find("enabled")) pc.enabled = Bool(*e, At(where, "enabled"), "enabled");
    if (const std::optional<Json> f = j.Find("fields"); f && !f->IsObject())
      Fail(At(where, "fields"), "expected an object of field values, got " + Describe(*f));
  }

  // Checks the values of component c of plan object o and notes them in the plan as pairs of field
  // and JSON. By now the objects and component classes of the whole file are known, so a value may
  // refer to something further down.
  void ReadFields(std::size_t o, std::size_t c, const Json& json) {
    PlanComponent& pc = objects_[o].components[c];
    const ClassInfo& cls = *pc.cls;
    const std::optional<Json> fj = json.Find("fields");
    std::string component = ObjectWhere(static_cast<int>(o)) + "/components/" + std::to_string(c);
    const Loc src{nullptr, component, 0, Loc::Prefix};
    Loc at = At(src, "fields");
    if (fj) {
      // Looks for repeated keys only; unknown names are refused in the loop, with a message that
      // lists the fields the class does accept.
      CheckKeys(*fj, at, {}, "");
      pc.fields.reserve(fj->size());
      for (std::size_t i = 0; i < fj->size(); ++i) {
        const std::string_view key = fj->key(i);
        const Json value = (*fj)[i];
        Loc where = At(at, key);
        const FieldInfo* f = cls.FindField(key);
        if (!f) Fail(where, "unknown field " + Quoted(key) + " of " + cls.name + SettableFields(cls));
        if (f->role == FieldRole::State)
          Fail(where, "field " + Quoted(key) + " of " + cls.name + " is the component's own state, not set by scenes");
        // Writing the key is not enough for a required field. Without this test a null reference
        // would pass ReadValue and then count as set in the check at the end.
        if (f->role == FieldRole::Required && value.IsNull())
          Fail(where, "field " + Quoted(key) + " of " + cls.name + " is required and cannot be null");
        // The limit on list values holds for each field separately, with the values of nested
        // lists added up.
        listValues_ = 0;
        ReadValue(value, f->type, where, Context{f, &cls, 0});  // checked now, converted at Build
        pc.fields.push_back({f, value});
      }
    }
    // Goes through the class's fields and not the file's keys, since a missing field leaves
    // nothing in the JSON to find. It compares FieldInfo pointers, so FindField and AllFields must
    // give the same address for the same field.
    for (const FieldInfo* f : cls.AllFields()) {
      if (f->role != FieldRole::Required) continue;
      bool set = false;
      for (const PlanField& pf : pc.fields) set = set || pf.field == f;
      // When the component has no "fields" object, the message points at the component, because a
      // path ending in "/fields" would name something that is not in the file.
      if (!set)
        Fail(fj ? at : src,
             "required field " + Quoted(f->name) + " (" + f->type.Name() + ") of " + cls.name + " is not set");
    }
  }

  // Which field a value belongs to; spelled out only when a message needs it.
  struct Context {
    // Plain pointers, so that making a Context costs nothing much for each value; the text is put
    // together in Text() only when a check fails.
    const FieldInfo* field;
    const ClassInfo* cls;
    int element;  // list nesting: 0 for the field itself
    std::string Text() const {
      std::string s = field->type.Name() + " field " + Quoted(field->name) + " of " + cls->name;
      // Each level of nesting puts one more "element of " in front: 2 gives "element of element
      // of" and then the field's type and name.
      for (int i = 0; i < element; ++i) s = "element of " + s;
      return s;
    }
  };

  // Two overloads let Resolve take a field's Context or, for event bindings, a fixed text, and
  // turn either into words only when it fails.
  static std::string ContextText(const Context& cx) { return cx.Text(); }
  static std::string ContextText(const char* text) { return text; }

  // The end of the "unknown field" message. It leaves out State fields, because ReadFields would
  // refuse those as well.
  static std::string SettableFields(const ClassInfo& cls) {
    std::vector<std::string> names;
    for (const FieldInfo* f : cls.AllFields())
      if (f->role != FieldRole::State) names.push_back(f->name);
    if (names.empty()) return " (it has no fields set by scenes)";
    return " (expected one of: " + Join(names) + ")";
  }

  // The words that follow "expected" in messages. Floats gets them too, so a wrong type and a
  // wrong number of elements are described alike.
  static const char* Expected(const TypeDesc& t) {
    switch (t.kind) {
      case FieldKind::Bool: return "true or false";
      case FieldKind::Int: return "an integer";
      case FieldKind::Float:
      case FieldKind::Double: return "a number";
      case FieldKind::String: return "a string";
      case FieldKind::Vector2: return "an array of 2 numbers [x, y]";
      case FieldKind::Vector3: return "an array of 3 numbers [x, y, z]";
      case FieldKind::Color: return "an array of 3 or 4 numbers [r, g, b] or [r, g, b, a]";
      case FieldKind::ObjectRef:
      case FieldKind::TransformRef:
      case FieldKind::ComponentRef: return "an object path (string) or null";
      case FieldKind::AssetRef: return "an asset name (string) or null";
      case FieldKind::Event: return "an array of event bindings";
      case FieldKind::List: return "an array";
    }
    return "a value";
  }

  [[noreturn]] void WrongType(const Json& v, const TypeDesc& t, const Loc& where, const Context& cx) {
    Fail(where, std::string("expected ") + Expected(t) + " for " + cx.Text() + ", got " + Describe(v));
  }

  bool Bool(const Json& v, const Loc& where, const char* what) {
    if (!v.IsBool()) Fail(where, std::string("expected true or false for ") + what + ", got " + Describe(v));
    return v.boolean();
  }

  // A float from any number; `what` is called for the message only.
  template <class What>
  float Float(const Json& v, const Loc& where, What what) {
    // Whole numbers are accepted too, so 3 may be written where a float is wanted.
    if (!v.IsNumber()) Fail(where, "expected a number for " + std::string(what()) + ", got " + Describe(v));
    // Has to come before the cast, since converting a double beyond float's range is undefined.
    // 1e39 is finite as a double but above FLT_MAX, about 3.4e38, and is refused here.
    if (!std::isfinite(v.number()) || std::fabs(v.number()) > FLT_MAX)
      Fail(where, "number " + v.text() + " is out of range for " + std::string(what()));
    return static_cast<float>(v.number());
  }

  template <class What>
  void Floats(const Json& v, float* out, std::size_t minN, std::size_t maxN, const Loc& where, What what,
              const char* expected) {
    // `out` must have room for maxN floats. Only as many as the file gives are written, so for a
    // colour with three numbers out[3] keeps the value it had.
    if (!v.IsArray() || v.size() < minN || v.size() > maxN)
      Fail(where, std::string("expected ") + expected + " for " + std::string(what()) + ", got " + Describe(v));
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = Float(v[i], At(where, i), what);
  }

  // For the transform's own values, which have no FieldInfo and so bring their range with them.
  // The shape is checked first, then each number against the range, so a message names the exact
  // element, such as ".../position/1".
  Vector3 Vec3(const Json& v, const Loc& where, const char* what, const FieldRange& range) {
    float f[3];
    Floats(
        v, f, 3, 3, where, [what] { return what; }, "an array of 3 numbers [x, y, z]");
    for (std::size_t i = 0; i < 3; ++i)
      InRange(
          f[i], range, v[i], At(where, i), [what] { return what; }, "a number");
    return {f[0], f[1], f[2]};
  }

  // Refuses a number outside the range; `what` is called for the message only.
  template <class What>
  void InRange(double value, const FieldRange& range, const Json& v, const Loc& where, What what, const char* kind) {
    // `value` is the converted number that will be stored, while `v` is the one from the file,
    // used to show the author of the scene what was written.
    if (!range.Holds(value))
      Fail(where, std::string("expected ") + kind + " from " + RangeBound(range.min) + " to " + RangeBound(range.max) +
                      " for " + std::string(what()) + ", got " + Describe(v));
  }

  // Every number of a field's value within the field's declared range (none: any).
  void InFieldRange(const PlanValue& out, const TypeDesc& t, const Json& v, const Loc& where, const Context& cx) {
    // A field that declares no range accepts whatever number its type can hold.
    if (!cx.field->range) return;
    const FieldRange& r = *cx.field->range;
    auto text = [&cx] { return cx.Text(); };
    switch (t.kind) {
      case FieldKind::Int: InRange(out.i, r, v, where, text, "an integer"); break;
      case FieldKind::Float:
      case FieldKind::Double: InRange(out.d, r, v, where, text, "a number"); break;
      case FieldKind::Vector2:
      case FieldKind::Vector3:
      case FieldKind::Color:
        // Runs over the numbers in the file, so an alpha that was left out is not checked.
        for (std::size_t i = 0; i < v.size(); ++i) InRange(out.v[i], r, v[i], At(where, i), text, "a number");
        break;
      default: break;  // lists check their elements as they read them
    }
  }

  // The plan index of the object at `path` (from a root of this file).
  template <class C>
  int Resolve(std::string_view path, const Loc& where, const C& context) {
    // -1 stands for the top level, so the first name is looked up among the roots and each later
    // one among the children of the object found before.
    int at = -1;
    for (std::size_t start = 0;;) {
      // The last name has no slash after it, and min turns npos into the path's size.
      // "Canvas/TimeLabel" gives "Canvas" from 0 to 6, then "TimeLabel" from 7 to 16, which is the
      // size and ends the search. An empty path or a trailing slash leaves an empty name, which no
      // object can have, so the lookup fails.
      const std::size_t end = std::min(path.find('/', start), path.size());
      at = index_.Find(objects_, at, path.substr(start, end - start));
      if (at < 0)
        Fail(where, "no object at path " + Quoted(path) + " in this file (" + ContextText(context) +
                        "; paths start at a root object, like \"Canvas/TimeLabel\")");
      if (end == path.size()) return at;
      start = end + 1;
    }
  }

  void Write(void* p, const TypeDesc& t, const Json& v, const Loc& where, const Context& cx,
             const std::vector<Object*>& objs) {
    // Anything but a list is converted again from its JSON and stored at once. Doing the full
    // ReadValue a second time means that names of assets are looked up afresh, and one that can no
    // longer be found throws a Refusal here.
    if (t.kind != FieldKind::List) return Apply(p, t, ReadValue(v, t, where, cx), objs);
    // Sized once before any element is written, because `p` for each element is an address inside
    // the list and a later resize could move it.
    t.listResize(p, v.size());
    const Context inner{cx.field, cx.cls, cx.element + 1};
    for (std::size_t i = 0; i < v.size(); ++i) Write(t.listAt(p, i), *t.element, v[i], At(where, i), inner, objs);
  }

  // A side file's path from the scene's folder. Scenes may come from outside the game, so a
  // path may not be absolute nor climb out of the scene's folder ("..").
  std::string SideFile(const std::string& name, const Loc& where) {
    const std::filesystem::path p(name);
    // A root path covers more than a leading slash: on Windows a drive such as "C:" counts as
    // well.
    if (p.has_root_path())
      Fail(where, "side file " + Quoted(name) + " must be given relative to the scene file's folder, not absolute");
    // Normalising works on the text alone and cancels inner steps up: "maps/../grid.bin" becomes
    // "grid.bin" and passes, while "maps/../../grid.bin" becomes "../grid.bin" and is refused.
    // Looking at the first part is enough, because in a normalised relative path any ".." left
    // over stands at the front.
    const std::filesystem::path n = p.lexically_normal();
    if (n.empty() || *n.begin() == "..")
      Fail(where, "side file " + Quoted(name) + " reaches outside the scene file's folder");
    // A link on the way (a linked folder, the file itself a link) may point out of it too: the
    // path as the system resolves it must still lie within the scene's folder, resolved alike.
    // A path that cannot be resolved is left to the reader of the file, which says why.
    std::error_code ec, folderEc;
    // weakly_canonical resolves links in the part of the path that exists and keeps the rest as it
    // is, so a file that is not there does not count as an error by itself.
    const std::filesystem::path real = std::filesystem::weakly_canonical(folder_ / n, ec);
    const std::filesystem::path realFolder =
        std::filesystem::weakly_canonical(folder_.empty() ? "." : folder_, folderEc);
    if (!ec && !folderEc) {
      // With the folder at /game/scenes, /game/scenes/maps/a.bin gives "maps/a.bin" and passes,
      // while /game/data/a.bin gives "../data/a.bin" and is refused. The result is empty when no
      // relative path exists between the two, for instance across drives.
      const std::filesystem::path inside = real.lexically_relative(realFolder);
      if (inside.empty() || *inside.begin() == "..")
        Fail(where, "side file " + Quoted(name) + " reaches outside the scene file's folder through a link");
    }
    // Returns the path as named from the scene's folder, not the resolved one, which serves only
    // for the comparison.
    return (folder_ / n).string();
  }

  // Checks a value against the field's type and converts it, filling only the members of PlanValue
  // that belong to the type's kind. ReadFields calls it in pass 2 for the checks alone and drops
  // the result; Write calls it at Build and keeps it. It must therefore give the same answer both
  // times and change nothing but listValues_.
  PlanValue ReadValue(const Json& v, const TypeDesc& t, const Loc& where, const Context& cx) {
    PlanValue out;
    auto text = [&cx] { return cx.Text(); };
    switch (t.kind) {
      case FieldKind::Bool:
        if (!v.IsBool()) WrongType(v, t, where, cx);
        out.b = v.boolean();
        break;
      case FieldKind::Int:
        if (!v.IsInteger()) WrongType(v, t, where, cx);
        // IsInteger has already passed, so a failure here means that the number does not fit an
        // int, and the message says so instead of naming a wrong type.
        if (!IntValue(v, &out.i)) Fail(where, "number " + v.text() + " is out of range for " + cx.Text());
        InFieldRange(out, t, v, where, cx);
        break;
      case FieldKind::Float:
        if (!v.IsNumber()) WrongType(v, t, where, cx);
        // The value is rounded to float before the range check, so the check sees exactly what the
        // field will hold.
        out.d = Float(v, where, text);
        InFieldRange(out, t, v, where, cx);
        break;
      case FieldKind::Double:
        if (!v.IsNumber()) WrongType(v, t, where, cx);
        if (!std::isfinite(v.number())) Fail(where, "number " + v.text() + " is out of range for " + cx.Text());
        out.d = v.number();
        InFieldRange(out, t, v, where, cx);
        break;
      case FieldKind::String:
        if (!v.IsString()) WrongType(v, t, where, cx);
        out.s = v.str();
        // Only the field itself can name a side file, not an element of a list. An empty string is
        // left alone and not joined to the folder, which would turn it into the folder's path.
        if (cx.field->sceneFile && cx.element == 0 && !out.s.empty()) out.s = SideFile(out.s, where);
        break;
      case FieldKind::Vector2:
        Floats(v, out.v, 2, 2, where, text, Expected(t));
        InFieldRange(out, t, v, where, cx);
        break;
      case FieldKind::Vector3:
        Floats(v, out.v, 3, 3, where, text, Expected(t));
        InFieldRange(out, t, v, where, cx);
        break;
      case FieldKind::Color:
        Floats(v, out.v, 3, 4, where, text, Expected(t));
        InFieldRange(out, t, v, where, cx);
        break;
      case FieldKind::ObjectRef:
      case FieldKind::TransformRef:
      case FieldKind::ComponentRef: {
        // Null is allowed and leaves `out.object` at its default; Apply writes a null pointer for
        // a negative index.
        if (v.IsNull()) break;
        if (!v.IsString()) WrongType(v, t, where, cx);
        out.object = Resolve(v.str(), where, cx);
        // Takes the first component, in file order, that is of the wanted class or derived from
        // it. When an object has several that match, the later ones cannot be reached by a
        // reference. The index kept here is used on the built object's components, so both lists
        // must stay in the same order.
        if (t.kind == FieldKind::ComponentRef) {
          const ClassInfo& want = *t.componentClass();
          const auto& comps = objects_[out.object].components;
          for (std::size_t i = 0; i < comps.size() && out.component < 0; ++i)
            if (comps[i].cls->IsA(want)) out.component = static_cast<int>(i);
          if (out.component < 0)
            Fail(where,
                 "object " + Quoted(PathOf(out.object)) + " has no " + want.name + " component (" + cx.Text() + ")");
        }
        break;
      }
      case FieldKind::AssetRef: {
        if (v.IsNull()) break;
        if (!v.IsString()) WrongType(v, t, where, cx);
        // The lookup needs the asset type as well as the name, so only assets of the field's own
        // type can match.
        out.asset = engine_.FindAsset(t.assetType, v.str());
        if (!out.asset)
          Fail(where, std::string("unknown ") + t.assetType + " asset " + Quoted(v.text()) + " (" + cx.Text() + ")");
        break;
      }
      case FieldKind::Event:
        if (!v.IsArray()) WrongType(v, t, where, cx);
        out.bindings.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) out.bindings.push_back(ReadBinding(v[i], At(where, i)));
        break;
      case FieldKind::List: {
        if (!v.IsArray()) WrongType(v, t, where, cx);
        // Adds to a running total, so nested lists count at each level: a list of 3 lists with 4
        // numbers each comes to 3 + 12 = 15. The total is tested before the elements are read, so
        // an oversized list is refused without going through it.
        listValues_ += v.size();
        if (listValues_ > kMaxListValues)
          Fail(where, cx.Text() + " holds more than " + std::to_string(kMaxListValues) +
                          " values, the most a scene file may give in one field (257 x 257); a larger height "
                          "grid goes in a side file");
        // Only checked here: Write converts lists element by element into the field.
        Context inner{cx.field, cx.cls, cx.element + 1};
        for (std::size_t i = 0; i < v.size(); ++i) ReadValue(v[i], *t.element, At(where, i), inner);
        break;
      }
    }
    return out;
  }

  // Checks an event binding as far as the scene allows: the target exists, it has a component that
  // fits, and that component's class has the handler with a matching argument. What is kept is the
  // target's index and the names; Apply turns the index into the object.
  PlanBinding ReadBinding(const Json& j, const Loc& where) {
    if (!j.IsObject())
      Fail(where, "expected an event binding {\"target\", \"component\", \"method\", \"arg\"}, got " + Describe(j));
    CheckKeys(j, where, {"target", "component", "method", "arg"}, "event binding key");
    // Fetches one of the three keys that a binding must have, with the same two messages for each:
    // missing, or not a string.
    auto text = [&](const char* key, const char* what) -> std::string_view {
      const std::optional<Json> x = j.Find(key);
      if (!x) Fail(where, std::string("an event binding needs a \"") + key + "\" (" + what + ")");
      if (!x->IsString()) Fail(At(where, key), std::string("expected ") + what + " as a string, got " + Describe(*x));
      return x->str();
    };
    PlanBinding b;
    b.target = Resolve(text("target", "the target object's path"), At(where, "target"), "event binding target");
    b.component = std::string(text("component", "the target's component class"));
    const ClassInfo* cls = ClassRegistry::Find(b.component);
    if (!cls) Fail(At(where, "component"), "unknown component class " + Quoted(b.component));
    // The component the binding reaches when it fires: the class itself first, then a subclass.
    const auto& comps = objects_[b.target].components;
    // An exact match wins even when a subclass stands earlier in the list. With components
    // [Derived, Base], a binding to Base finds the second one, and Derived is taken only when
    // there is no plain Base.
    const ClassInfo* found = nullptr;
    for (const auto& c : comps)
      if (!found && c.cls == cls) found = c.cls;
    for (const auto& c : comps)
      if (!found && c.cls->IsA(*cls)) found = c.cls;
    if (!found)
      Fail(At(where, "component"), "object " + Quoted(PathOf(b.target)) + " has no " + b.component + " component");
    b.method = std::string(text("method", "the handler's name"));
    // Looked up on the class that was found and not on the one named in the file, so a handler
    // that only the subclass has is accepted too. b.component keeps the name as the file gives it.
    const HandlerInfo* h = found->FindHandler(b.method);
    if (!h) {
      std::vector<std::string> names;
      for (const HandlerInfo* x : found->AllHandlers()) names.push_back(x->name);
      Fail(At(where, "method"), found->name + " has no handler " + Quoted(b.method) +
                                    (names.empty() ? " (it has none)" : " (expected one of: " + Join(names) + ")"));
    }
    // "arg" may be left out whatever the handler takes; b.arg then gets the zero value of the
    // handler's type: 0, 0.0f, an empty string or false.
    const std::optional<Json> arg = j.Find("arg");
    Loc at = At(where, "arg");
    std::string expect = "handler " + found->name + "." + h->name + " takes ";
    switch (h->arg) {
      case ArgKind::None:
        // An explicit null counts as no argument here. For handlers that do take one, null fails
        // the type test like any other wrong value.
        if (arg && !arg->IsNull()) Fail(at, expect + "no argument, got " + Describe(*arg));
        break;
      case ArgKind::Int: {
        int n = 0;
        if (arg && !arg->IsInteger()) Fail(at, expect + "an int argument, got " + Describe(*arg));
        if (arg && !IntValue(*arg, &n)) Fail(at, "number " + arg->text() + " is out of range for an int argument");
        b.arg = n;
        break;
      }
      case ArgKind::Float:
        // Set before the test for a missing argument, and as a float literal, so that b.arg holds
        // a value of the handler's type in either case.
        b.arg = 0.0f;
        if (!arg) break;
        if (!arg->IsNumber()) Fail(at, expect + "a float argument, got " + Describe(*arg));
        b.arg = Float(*arg, at, [] { return "a float argument"; });
        break;
      case ArgKind::String:
        b.arg = std::string();
        if (!arg) break;
        if (!arg->IsString()) Fail(at, expect + "a string argument, got " + Describe(*arg));
        b.arg = arg->text();
        break;
      case ArgKind::Bool:
        b.arg = false;
        if (!arg) break;
        if (!arg->IsBool()) Fail(at, expect + "a bool argument, got " + Describe(*arg));
        b.arg = arg->boolean();
        break;
    }
    return b;
  }

  // Needed only to look up assets. It and the two references below belong to the caller and must
  // outlive the Reader, which writes straight into the caller's plan.
  Engine& engine_;
  std::vector<PlanObject>& objects_;
  PathIndex& index_;
  std::filesystem::path folder_;
  std::vector<Json> sources_;   // the components' JSON, object by object (while reading)
  std::size_t listValues_ = 0;  // values in the lists of the field being read
};

// Stores a converted value at `p`, which must be the address of a field, or of a list element, of
// exactly the type `t` describes, since the kind alone decides the cast. It checks nothing itself:
// indices in `v` come from ReadValue, and `objs` must hold the built objects in plan order.
void Apply(void* p, const TypeDesc& t, const PlanValue& v, const std::vector<Object*>& objs) {
  switch (t.kind) {
    case FieldKind::Bool: *static_cast<bool*>(p) = v.b; break;
    case FieldKind::Int: *static_cast<int*>(p) = v.i; break;
    case FieldKind::Float: *static_cast<float*>(p) = static_cast<float>(v.d); break;
    case FieldKind::Double: *static_cast<double*>(p) = v.d; break;
    case FieldKind::String: *static_cast<std::string*>(p) = v.s; break;
    case FieldKind::Vector2: *static_cast<Vector2*>(p) = {v.v[0], v.v[1]}; break;
    case FieldKind::Vector3: *static_cast<Vector3*>(p) = {v.v[0], v.v[1], v.v[2]}; break;
    case FieldKind::Color: *static_cast<Color*>(p) = {v.v[0], v.v[1], v.v[2], v.v[3]}; break;
    // The plan knows objects by index only; here the index becomes a pointer to the object that
    // Build made from that entry.
    case FieldKind::ObjectRef: *static_cast<Object**>(p) = v.object < 0 ? nullptr : objs[v.object]; break;
    case FieldKind::TransformRef:
      *static_cast<Transform**>(p) = v.object < 0 ? nullptr : &objs[v.object]->transform();
      break;
    case FieldKind::ComponentRef:
      // v.component is an index into the plan's components of that object and is used unchanged on
      // the built object's list. setComponent does the storing because the field's pointer type is
      // known only to its TypeDesc.
      t.setComponent(p, v.object < 0 ? nullptr : objs[v.object]->components()[v.component].get());
      break;
    case FieldKind::AssetRef: t.setAsset(p, v.asset); break;
    case FieldKind::Event: {
      auto& e = *static_cast<Event*>(p);
      // The file's list replaces bindings that the component's constructor may have put there; it
      // does not add to them.
      e.persistent.clear();
      for (const PlanBinding& b : v.bindings) e.persistent.push_back({objs[b.target], b.component, b.method, b.arg});
      break;
    }
    case FieldKind::List: break;  // written element by element (Reader::Write)
  }
}

}  // namespace

// Expects an empty plan whose document is already parsed. If it throws, the plan is left half
// filled and should be dropped, as Prepare does.
void ReadPlan(Engine& engine, Plan& plan, const std::filesystem::path& folder) {
  Reader(engine, plan.objects, plan.index, folder).Read(plan.doc.root());
}

// `built` must match plan.objects entry by entry, with the components of each object already
// added, because references are resolved by index into both. The folder comes from `fileName`, so
// this has to be the same name that Prepare used.
void WriteFields(Engine& engine, Plan& plan, const std::vector<Object*>& built, const std::string& fileName) {
  auto& objects = plan.objects;
  Reader reader(engine, objects, plan.index, std::filesystem::path(fileName).parent_path());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const auto& comps = built[i]->components();
    // Counts the plan's components and takes the built one at the same position, so component k of
    // the object must be the one added for entry k.
    for (std::size_t k = 0; k < objects[i].components.size(); ++k) {
      Component& c = *comps[k];
      const PlanComponent& pc = objects[i].components[k];
      for (const PlanField& f : pc.fields) {
        // Caught for each field separately, so that one refused value does not keep the remaining
        // fields and components from being written.
        try {
          reader.Write(c, f, *pc.cls, {}, built);
        } catch (const Refusal& r) {  // only when something the file names went away since Prepare
          // The path is worked out from the plan's indices only after a failure; Write was given
          // an empty name, which spares building a string for each field.
          const std::string where = reader.ObjectWhere(static_cast<int>(i)) + "/components/" + std::to_string(k) +
                                    "/fields/" + PointerToken(f.field->name);
          Log::Error(fileName + ": " + where + ": " + r.what + "; the field keeps its default");
        }
      }
    }
  }
}

}  // namespace rt::scenefile
