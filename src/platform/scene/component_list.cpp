// The component classes scenes may use, listed as JSON (--list-components): fields with their
// types, roles, declaring classes and defaults, and handlers.
#include "platform/scene/scene_file.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/reflection.h"

namespace rt {

namespace {

const char* RoleName(FieldRole role) {
  switch (role) {
    case FieldRole::Scene: return "scene";
    case FieldRole::Required: return "required";
    case FieldRole::State: return "state";
  }
  return "?";
}

// A default value as text. The instance is attached to no object, so references are only
// told apart as null or set, never followed.
std::string DefaultText(Component& c, void* p, const TypeDesc& t) {
  switch (t.kind) {
    case FieldKind::ObjectRef: return *static_cast<Object**>(p) ? "(set)" : "null";
    case FieldKind::TransformRef: return *static_cast<Transform**>(p) ? "(set)" : "null";
    case FieldKind::ComponentRef: return t.getComponent(p) ? "(set)" : "null";
    case FieldKind::AssetRef: return t.getAsset(p) ? "(set)" : "null";
    case FieldKind::Event: {
      auto n = static_cast<Event*>(p)->persistent.size();
      return n ? "[" + std::to_string(n) + " bindings]" : "[]";
    }
    case FieldKind::List: {
      std::string s = "[";
      for (std::size_t i = 0, n = t.listSize(p); i < n; ++i)
        s += (i ? ", " : "") + DefaultText(c, t.listAt(p, i), *t.element);
      return s + "]";
    }
    default: {
      FieldInfo scalar{"", t, FieldRole::Scene, [p](Component&) { return p; }, std::nullopt};
      return FieldToText(c, scalar);
    }
  }
}

}  // namespace

std::string ListComponentsJson() {
  using Out = nlohmann::ordered_json;  // keys in the order written, for readers of the listing
  Out list = Out::array();
  for (const ClassInfo* cls : ClassRegistry::All()) {
    Out jc;
    jc["name"] = cls->name;
    jc["base"] = cls->base ? Out(cls->base()->name) : Out(nullptr);
    jc["creatable"] = static_cast<bool>(cls->create);
    std::unique_ptr<Component> instance = cls->create ? cls->create() : nullptr;
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* k = cls; k; k = k->base ? k->base() : nullptr) chain.insert(chain.begin(), k);
    Out fields = Out::array();
    Out handlers = Out::array();
    for (const ClassInfo* k : chain) {
      for (const FieldInfo& f : k->fields) {
        Out jf;
        jf["name"] = f.name;
        jf["type"] = f.type.Name();
        jf["role"] = RoleName(f.role);
        jf["declaredIn"] = k->name;
        jf["range"] = f.range ? Out{{"min", f.range->min}, {"max", f.range->max}} : Out(nullptr);
        jf["default"] = instance ? Out(DefaultText(*instance, f.address(*instance), f.type)) : Out(nullptr);
        fields.push_back(std::move(jf));
      }
      for (const HandlerInfo& h : k->handlers)
        handlers.push_back(
            {{"name", h.name}, {"arg", ArgKindName(h.arg)}, {"routine", h.routine}, {"declaredIn", k->name}});
    }
    jc["fields"] = std::move(fields);
    jc["handlers"] = std::move(handlers);
    list.push_back(std::move(jc));
  }
  return Out{{"components", std::move(list)}}.dump(2);
}

}  // namespace rt
