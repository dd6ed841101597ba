// Rifle profile files: parsing and range-checking each rifle's numbers.
#include "platform/kit/rifle_profile.h"

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

struct Fault {
  std::string where, what;
};
[[noreturn]] void Fail(std::string where, std::string what) { throw Fault{std::move(where), std::move(what)}; }

float Number(const Json& obj, const char* key, const std::string& at, float lo, float hi, float fallback) {
  if (!obj.contains(key)) return fallback;
  const Json& j = obj[key];
  std::string where = at + "/" + key;
  if (!j.is_number()) Fail(where, "expected a number");
  float v = j.get<float>();
  if (!(v >= lo && v <= hi)) {
    std::ostringstream s;
    s << "expected a number from " << lo << " to " << hi;
    Fail(where, s.str());
  }
  return v;
}

std::unique_ptr<RifleProfile> ParseOne(const Json& j, const std::string& at) {
  if (!j.is_object()) Fail(at, "expected an object");
  static const char* kKeys[] = {"name", "title", "magazine", "zoomFieldOfView", "swayDegrees", "swaySpeed",
                                "muzzleSpeed", "fireInterval", "reloadSeconds", "range"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) Fail(at + "/" + it.key(), "unknown member \"" + it.key() + "\"");
  }
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    Fail(at + "/name", "expected a non-empty string");
  auto p = std::make_unique<RifleProfile>();
  p->SetName(j["name"].get<std::string>());
  if (j.contains("title")) {
    if (!j["title"].is_string()) Fail(at + "/title", "expected a string");
    p->title = j["title"].get<std::string>();
  }
  if (j.contains("magazine") && !j["magazine"].is_number_integer()) Fail(at + "/magazine", "expected an integer");
  p->magazine = static_cast<int>(Number(j, "magazine", at, 1, 100, static_cast<float>(p->magazine)));
  p->zoomFieldOfView = Number(j, "zoomFieldOfView", at, 1, 90, p->zoomFieldOfView);
  p->swayDegrees = Number(j, "swayDegrees", at, 0, 20, p->swayDegrees);
  p->swaySpeed = Number(j, "swaySpeed", at, 0, 10, p->swaySpeed);
  p->muzzleSpeed = Number(j, "muzzleSpeed", at, 1, 5000, p->muzzleSpeed);
  p->fireInterval = Number(j, "fireInterval", at, 0, 30, p->fireInterval);
  p->reloadSeconds = Number(j, "reloadSeconds", at, 0.01f, 30, p->reloadSeconds);
  p->range = Number(j, "range", at, 1, 10000, p->range);
  return p;
}

}  // namespace

bool ParseRifleProfiles(const std::string& text, const std::string& displayName,
                        std::vector<std::unique_ptr<RifleProfile>>& out, std::string* error) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = displayName + ": (document): invalid JSON";
    return false;
  }
  try {
    if (!j.is_object() || !j.contains("rifles") || !j["rifles"].is_array())
      Fail("(document)", "expected an object with a \"rifles\" array");
    std::vector<std::unique_ptr<RifleProfile>> rifles;
    std::set<std::string> names;
    for (std::size_t i = 0; i < j["rifles"].size(); ++i) {
      std::string at = "/rifles/" + std::to_string(i);
      auto p = ParseOne(j["rifles"][i], at);
      if (!names.insert(p->name()).second) Fail(at + "/name", "the name \"" + p->name() + "\" is used twice");
      rifles.push_back(std::move(p));
    }
    out = std::move(rifles);
    return true;
  } catch (const Fault& f) {
    if (error) *error = displayName + ": " + f.where + ": " + f.what;
    return false;
  }
}

bool LoadRifleProfilesFile(const std::string& path, std::vector<std::unique_ptr<RifleProfile>>& out,
                           std::string* error) {
  std::ifstream in(path);
  if (!in) {
    if (error) *error = path + ": (document): cannot be read";
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  return ParseRifleProfiles(s.str(), path, out, error);
}
