// Reflection tables: each component class declares its fields and handler methods once, and
// the scene loader, the validator, the scenario runner, messages by name and
// --list-components all read the same table.
//
//   class Stag_Controller : public rt::Behaviour {
//    public:
//     static void Reflect(rt::ClassBuilder<Stag_Controller>& c) {
//       c.Field("moveSpeed", &Stag_Controller::moveSpeed, rt::ranges::kSpeed);
//       c.Required("starttarget", &Stag_Controller::starttarget);
//       c.State("number", &Stag_Controller::number);
//       c.Handler("Waitlook", &Stag_Controller::Waitlook);
//     }
//   };
//   DINO_COMPONENT(Stag_Controller)   // in the .cpp: registers the class by name
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"

namespace rt {

enum class FieldKind : std::uint8_t {
  Bool,
  Int,
  Float,
  Double,
  String,
  Vector2,
  Vector3,
  Color,
  ObjectRef,
  TransformRef,
  ComponentRef,
  AssetRef,
  Event,
  List,
};

struct TypeDesc {
  FieldKind kind;
  // ComponentRef: the referenced class; get and set the pointer field through Component*.
  const ClassInfo* (*componentClass)() = nullptr;
  Component* (*getComponent)(const void* field) = nullptr;
  bool (*setComponent)(void* field, Component* value) = nullptr;  // false when of another class
  // AssetRef: the asset type name; get and set through Asset*.
  const char* assetType = nullptr;
  Asset* (*getAsset)(const void* field) = nullptr;
  bool (*setAsset)(void* field, Asset* value) = nullptr;
  // List: the element type and the vector's operations.
  const TypeDesc* element = nullptr;
  std::size_t (*listSize)(const void* list) = nullptr;
  void (*listResize)(void* list, std::size_t n) = nullptr;
  void* (*listAt)(void* list, std::size_t i) = nullptr;

  // "float", "Transform", "Hit_Body", "asset<SoundClip>", "list<Transform>", "event".
  std::string Name() const;
};

enum class FieldRole : std::uint8_t {
  Scene,     // set by scene files (default where the scene gives none)
  Required,  // set by scene files, and a file that leaves it unset is refused
  State,     // the component's own state: readable and settable by tests, not by scene files
};

// The values a numeric field may take, inclusive. It holds for each number of the field: each
// component of a vector or colour, each element of a list (at any depth).
struct FieldRange {
  double min;
  double max;
  bool Holds(double v) const { return v >= min && v <= max; }  // false for NaN
};
constexpr FieldRange Range(double min, double max) { return {min, max}; }

// Ranges the tables share. The world's bound: every position, distance and size in a level
// lies within 100 km of the origin, far beyond any level and well inside the range where a
// float still resolves centimetres' worth of the game's motion (docs/decisions.md).
namespace ranges {
inline constexpr double kWorld = 1e5;
inline constexpr FieldRange kPosition{-kWorld, kWorld};  // a coordinate or offset, metres
inline constexpr FieldRange kDistance{0, kWorld};        // a length, radius or size, metres
inline constexpr FieldRange kSpeed{0, 1e4};              // metres (or degrees) a second
inline constexpr FieldRange kSeconds{0, 1e6};            // a duration: up to about 11 days
}  // namespace ranges

struct FieldInfo {
  std::string name;
  TypeDesc type;
  FieldRole role = FieldRole::Scene;
  std::function<void*(Component&)> address;
  std::optional<FieldRange> range;  // numeric fields only; none: any finite value of the type
  // A string naming a side file: a scene gives it relative to its own folder (and may not reach
  // outside it); the component gets the path resolved.
  bool sceneFile = false;
};

enum class ArgKind : std::uint8_t { None, Int, Float, String, Bool };
const char* ArgKindName(ArgKind kind);

struct HandlerInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool routine = false;  // returns a Routine, which is started on the component
  std::function<void(Component&, const HandlerArg&)> call;
  std::function<Routine(Component&, const HandlerArg&)> makeRoutine;  // routine handlers only
};

struct ClassInfo {
  std::string name;
  const ClassInfo* (*base)() = nullptr;
  std::vector<FieldInfo> fields;
  std::vector<HandlerInfo> handlers;
  std::function<std::unique_ptr<Component>()> create;                 // null: not default-constructible
  std::function<std::unique_ptr<Component>(const Component&)> clone;  // null: not copyable
  unsigned callbacks = 0;
  std::size_t size = 0;  // sizeof the class: the frame loop fetches a component's lines ahead

  // Own fields first, then the base class's (found by name through the chain).
  const FieldInfo* FindField(std::string_view name) const;
  const HandlerInfo* FindHandler(std::string_view name) const;
  // Every field along the chain, base class first.
  std::vector<const FieldInfo*> AllFields() const;
  std::vector<const HandlerInfo*> AllHandlers() const;
  bool IsA(const ClassInfo& other) const;
};

// The registry of component classes by name.
class ClassRegistry {
 public:
  static void Add(const ClassInfo& cls);
  static const ClassInfo* Find(std::string_view name);
  static std::vector<const ClassInfo*> All();  // sorted by name
};

template <class T>
struct TypeOfImpl;

template <class T>
const TypeDesc& TypeOf() {
  static const TypeDesc desc = TypeOfImpl<T>::Make();
  return desc;
}

template <class T>
const ClassInfo& ClassOf();

// Detects `static void Reflect(ClassBuilder<T>&)`.
template <class T>
class ClassBuilder;
template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(T::Reflect(std::declval<ClassBuilder<T>&>()))>> : std::true_type {};

namespace detail {
template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else static_assert(sizeof(A) == 0, "handler arguments are int, float, string or bool");
}
template <class A>
std::remove_cvref_t<A> ArgValue(const HandlerArg& arg) {
  using D = std::remove_cvref_t<A>;
  if (const D* v = std::get_if<D>(&arg)) return *v;
  return D{};
}
std::string ClassNameFromType(const char* mangled);
// Field types whose values are numbers: those a range can apply to.
template <class M>
struct IsNumeric
    : std::bool_constant<std::is_same_v<M, int> || std::is_same_v<M, float> || std::is_same_v<M, double> ||
                         std::is_same_v<M, Vector2> || std::is_same_v<M, Vector3> || std::is_same_v<M, Color>> {};
template <class E>
struct IsNumeric<std::vector<E>> : IsNumeric<E> {};
}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  // A field, with the range its numbers must lie in where the class declares one:
  //   c.Field("resolution", &Terrain::resolution, rt::Range(2, 4097));
  template <class M, class C>
  ClassBuilder& Field(std::string name, M C::*member) {
    return Add(std::move(name), member, FieldRole::Scene);
  }
  template <class M, class C>
  ClassBuilder& Field(std::string name, M C::*member, FieldRange range) {
    static_assert(detail::IsNumeric<M>::value, "ranges are for numbers, vectors, colours and lists of them");
    return Add(std::move(name), member, FieldRole::Scene, range);
  }
  template <class M, class C>
  ClassBuilder& Required(std::string name, M C::*member) {
    return Add(std::move(name), member, FieldRole::Required);
  }
  template <class M, class C>
  ClassBuilder& Required(std::string name, M C::*member, FieldRange range) {
    static_assert(detail::IsNumeric<M>::value, "ranges are for numbers, vectors, colours and lists of them");
    return Add(std::move(name), member, FieldRole::Required, range);
  }
  template <class M, class C>
  ClassBuilder& State(std::string name, M C::*member) {
    return Add(std::move(name), member, FieldRole::State);
  }
  template <class C>
  ClassBuilder& SceneFile(std::string name, std::string C::*member) {
    Add(std::move(name), member, FieldRole::Scene);
    info_.fields.back().sceneFile = true;
    return *this;
  }

  template <class B>
  ClassBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.base = [] { return &ClassOf<B>(); };
    return *this;
  }

  template <class R, class C, class... A>
  ClassBuilder& Handler(std::string name, R (C::*method)(A...)) {
    static_assert(std::is_base_of_v<C, T>);
    static_assert(sizeof...(A) <= 1, "handlers take at most one argument");
    static_assert(std::is_void_v<R> || std::is_same_v<R, Routine>, "handlers return void or Routine");
    HandlerInfo h;
    h.name = std::move(name);
    h.routine = std::is_same_v<R, Routine>;
    if constexpr (sizeof...(A) == 1) h.arg = detail::ArgKindOf<A...>();
    if constexpr (std::is_same_v<R, Routine>) {
      h.makeRoutine = [method](Component& c, const HandlerArg& arg) -> Routine {
        T& self = static_cast<T&>(c);
        if constexpr (sizeof...(A) == 1) return (self.*method)(detail::ArgValue<A...>(arg));
        else return (void)arg, (self.*method)();
      };
      h.call = [make = h.makeRoutine](Component& c, const HandlerArg& arg) { c.StartRoutine(make(c, arg)); };
    } else {
      h.call = [method](Component& c, const HandlerArg& arg) {
        T& self = static_cast<T&>(c);
        if constexpr (sizeof...(A) == 1) (self.*method)(detail::ArgValue<A...>(arg));
        else (self.*method)();
        (void)arg;
      };
    }
    info_.handlers.push_back(std::move(h));
    return *this;
  }

 private:
  template <class M, class C>
  ClassBuilder& Add(std::string name, M C::*member, FieldRole role, std::optional<FieldRange> range = {}) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.type = TypeOf<M>();
    f.role = role;
    f.range = range;
    f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  ClassInfo& info_;
};

template <class T>
const ClassInfo& ClassOf() {
  static_assert(std::is_base_of_v<Component, T>);
  static const ClassInfo* info = [] {
    auto* ci = new ClassInfo();  // lives for the process, like the class itself
    ci->name = detail::ClassNameFromType(typeid(T).name());
    ci->size = sizeof(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      ci->create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
      ci->clone = [](const Component& c) { return std::unique_ptr<Component>(new T(static_cast<const T&>(c))); };
    using Base = Component;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Base::*)()>) ci->callbacks |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Base::*)()>) ci->callbacks |= kCallFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Base::*)()>) ci->callbacks |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Base::*)()>) ci->callbacks |= kCallOnGUI;
    if constexpr (HasReflect<T>::value) {
      ClassBuilder<T> b(*ci);
      T::Reflect(b);
    }
    return ci;
  }();
  return *info;
}

// ---- Type descriptors for field types ----

#define DINO_SCALAR_TYPE(CppType, Kind)                          \
  template <>                                                    \
  struct TypeOfImpl<CppType> {                                   \
    static TypeDesc Make() { return TypeDesc{FieldKind::Kind}; } \
  };
DINO_SCALAR_TYPE(bool, Bool)
DINO_SCALAR_TYPE(int, Int)
DINO_SCALAR_TYPE(float, Float)
DINO_SCALAR_TYPE(double, Double)
DINO_SCALAR_TYPE(std::string, String)
DINO_SCALAR_TYPE(Vector2, Vector2)
DINO_SCALAR_TYPE(Vector3, Vector3)
DINO_SCALAR_TYPE(Color, Color)
DINO_SCALAR_TYPE(Object*, ObjectRef)
DINO_SCALAR_TYPE(Transform*, TransformRef)
DINO_SCALAR_TYPE(Event, Event)
#undef DINO_SCALAR_TYPE

template <class T>
struct TypeOfImpl<T*> {
  static TypeDesc Make() {
    TypeDesc d{};
    if constexpr (std::is_base_of_v<Component, T>) {
      d.kind = FieldKind::ComponentRef;
      d.componentClass = [] { return &ClassOf<T>(); };
      d.getComponent = [](const void* f) -> Component* { return *static_cast<T* const*>(f); };
      d.setComponent = [](void* f, Component* v) {
        T* t = v ? dynamic_cast<T*>(v) : nullptr;
        if (v && !t) return false;
        *static_cast<T**>(f) = t;
        return true;
      };
    } else if constexpr (std::is_base_of_v<Asset, T>) {
      d.kind = FieldKind::AssetRef;
      d.assetType = T::kAssetType;
      d.getAsset = [](const void* f) -> Asset* { return *static_cast<T* const*>(f); };
      d.setAsset = [](void* f, Asset* v) {
        T* t = v ? dynamic_cast<T*>(v) : nullptr;
        if (v && !t) return false;
        *static_cast<T**>(f) = t;
        return true;
      };
    } else {
      static_assert(sizeof(T) == 0, "reference fields point to Object, Transform, a component or an asset");
    }
    return d;
  }
};

template <class E>
struct TypeOfImpl<std::vector<E>> {
  static TypeDesc Make() {
    TypeDesc d{FieldKind::List};
    d.element = &TypeOf<E>();
    d.listSize = [](const void* l) { return static_cast<const std::vector<E>*>(l)->size(); };
    d.listResize = [](void* l, std::size_t n) { static_cast<std::vector<E>*>(l)->resize(n); };
    d.listAt = [](void* l, std::size_t i) -> void* {
      auto& v = *static_cast<std::vector<E>*>(l);
      if constexpr (std::is_same_v<E, bool>) {
        static_assert(sizeof(E) == 0, "use std::vector<int> for a list of flags");
        return nullptr;
      } else {
        return &v[i];
      }
    };
    return d;
  }
};

// ---- Reading and writing fields as text (the scenario runner, dumps, listings) ----

// The value as text: "true", "3", "1.5", "1 2 3", a path for references ("null" when unset),
// an asset's name, "[a, b]" for lists.
std::string FieldToText(Component& c, const FieldInfo& f);
// Sets a scalar, vector, colour or reference field from text; references are object paths
// resolved in the loaded scenes. Returns false with a message on a bad value.
bool FieldFromText(Component& c, const FieldInfo& f, std::string_view text, std::string* error);
// Parses an argument of the given kind ("" is the empty string); false on a bad value.
bool ParseHandlerArg(ArgKind kind, std::string_view text, HandlerArg* out, std::string* error);
// Calls a handler with an argument of the right kind.
void CallHandler(Component& c, const HandlerInfo& h, const HandlerArg& arg);

}  // namespace rt

// Registers a component class by name at start-up (in its .cpp file).
#define DINO_COMPONENT(T) static const bool dino_registered_##T = (::rt::ClassRegistry::Add(::rt::ClassOf<T>()), true);
