// Reading the ads configuration file into network settings and configuration records.
#include "platform/adsdk/ad_config.h"

#include <sstream>

#include "platform/scene/json_tree.h"

namespace rt {
namespace {

using Json = scenejson::Value;

struct Reader {
  std::string file;
  std::string error;

  bool Fail(const std::string& where, const std::string& what) {
    error = file + ": " + where + ": " + what;
    return false;
  }
  // Refuses a key not in `allowed` (and a repeated key), so a typo is not silently ignored.
  bool OnlyKeys(const Json& j, const std::string& where, std::initializer_list<std::string_view> allowed) {
    if (j.duplicateKey >= 0) return Fail(where + "." + j.keys[j.duplicateKey], "key given twice");
    for (const std::string& k : j.keys) {
      bool ok = false;
      for (auto a : allowed) ok = ok || k == a;
      if (!ok) return Fail(where + "." + k, "unknown key");
    }
    return true;
  }
  bool Number(const Json& j, const std::string& where, double lo, double hi, double* out) {
    if (!j.IsNumber()) return Fail(where, "expected a number");
    if (j.number < lo || j.number > hi)
      return Fail(where, "expected a number from " + Text(lo) + " to " + Text(hi));
    *out = j.number;
    return true;
  }
  static std::string Text(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
  }

  bool Network(const Json& j, const std::string& where, SimulatedNetworkSettings* n) {
    if (!j.IsObject()) return Fail(where, "expected an object");
    if (!OnlyKeys(j, where, {"seed", "fillRate", "loadDelay", "rewardedLength", "online", "reward"})) return false;
    if (const Json* v = j.Find("seed")) {
      if (!v->IsInteger() || (v->type == Json::Type::Int && v->integer < 0))
        return Fail(where + ".seed", "expected a whole number of 0 or more");
      n->seed = v->type == Json::Type::Int ? static_cast<std::uint64_t>(v->integer) : v->unsignedValue;
    }
    if (const Json* v = j.Find("fillRate"); v && !Number(*v, where + ".fillRate", 0, 1, &n->fillRate)) return false;
    if (const Json* v = j.Find("loadDelay"); v && !Number(*v, where + ".loadDelay", 0, 3600, &n->loadDelay)) return false;
    if (const Json* v = j.Find("rewardedLength"); v && !Number(*v, where + ".rewardedLength", 0, 3600, &n->rewardedLength))
      return false;
    if (const Json* v = j.Find("online")) {
      if (!v->IsBool()) return Fail(where + ".online", "expected true or false");
      n->online = v->boolean;
    }
    if (const Json* r = j.Find("reward")) {
      std::string w = where + ".reward";
      if (!r->IsObject()) return Fail(w, "expected an object with type and amount");
      if (!OnlyKeys(*r, w, {"type", "amount"})) return false;
      const Json* type = r->Find("type");
      const Json* amount = r->Find("amount");
      if (!type || !type->IsString()) return Fail(w + ".type", "expected a string");
      if (!amount) return Fail(w + ".amount", "expected a number");
      n->reward.type = type->text;
      if (!Number(*amount, w + ".amount", -1e15, 1e15, &n->reward.amount)) return false;
    }
    return true;
  }

  bool Record(const Json& j, const std::string& where, AdConfigRecord* rec) {
    if (!j.IsObject()) return Fail(where, "expected an object with type, name and fields");
    if (!OnlyKeys(j, where, {"type", "name", "fields"})) return false;
    const Json* type = j.Find("type");
    const Json* name = j.Find("name");
    const Json* fields = j.Find("fields");
    if (!type || !type->IsString() || type->text.empty()) return Fail(where + ".type", "expected an asset type name");
    if (!name || !name->IsString() || name->text.empty()) return Fail(where + ".name", "expected an asset name");
    rec->type = type->text;
    rec->name = name->text;
    rec->where = file + ": " + where;
    if (!fields) return true;
    if (!fields->IsObject()) return Fail(where + ".fields", "expected an object of field values");
    if (fields->duplicateKey >= 0) return Fail(where + ".fields." + fields->keys[fields->duplicateKey], "key given twice");
    for (std::size_t i = 0; i < fields->size(); ++i) {
      const Json& v = (*fields)[i];
      std::string w = where + ".fields." + fields->keys[i];
      AdConfigField f{fields->keys[i], false, file + ": " + w};
      if (v.IsBool()) f.value = v.boolean;
      else if (v.IsNumber()) f.value = v.number;
      else if (v.IsString()) f.value = v.text;
      else return Fail(w, "expected a bool, a number or a string");
      rec->fields.push_back(std::move(f));
    }
    return true;
  }
};

}  // namespace

bool ParseAdConfig(const std::string& text, const std::string& displayName, AdConfigFile* out, std::string* error) {
  Reader r{displayName, {}};
  auto fail = [&] {
    if (error) *error = r.error;
    return false;
  };
  Json root;
  scenejson::ParseResult parsed = scenejson::Parse(text, root, 32);
  if (!parsed.ok) {
    r.error = displayName + ": byte " + std::to_string(parsed.errorByte) + ": " + parsed.error;
    return fail();
  }
  if (!root.IsObject()) {
    r.Fail("$", "expected an object with network and assets");
    return fail();
  }
  AdConfigFile file;
  file.path = displayName;
  if (!r.OnlyKeys(root, "$", {"network", "assets"})) return fail();
  if (const Json* n = root.Find("network"); n && !r.Network(*n, "network", &file.network)) return fail();
  if (const Json* a = root.Find("assets")) {
    if (!a->IsArray()) {
      r.Fail("assets", "expected an array of records");
      return fail();
    }
    for (std::size_t i = 0; i < a->size(); ++i) {
      AdConfigRecord rec;
      if (!r.Record((*a)[i], "assets[" + std::to_string(i) + "]", &rec)) return fail();
      file.assets.push_back(std::move(rec));
    }
  }
  *out = std::move(file);
  return true;
}

bool ReadAdConfigFile(const std::string& path, AdConfigFile* out, std::string* error) {
  std::string text, why;
  if (!scenejson::ReadFile(path, text, why)) {  // missing, unreadable, or over the size limit
    if (error) *error = why;
    return false;
  }
  return ParseAdConfig(text, path, out, error);
}

}  // namespace rt
