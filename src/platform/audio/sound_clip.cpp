// Sound bank files: parsing and checking the clip list and each clip's synthesis recipe.
#include "platform/audio/sound_clip.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {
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
  if (!(v >= lo && v <= hi)) Fail(where, "expected a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

SoundRecipe ParseRecipe(const Json& j, const std::string& at) {
  if (!j.is_object()) Fail(at, "expected an object");
  static const char* kKeys[] = {"wave", "frequency", "frequencyEnd", "attack", "decay", "gain", "lowpass", "repeat", "interval"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) Fail(at + "/" + it.key(), "unknown member \"" + it.key() + "\"");
  }
  SoundRecipe r;
  if (j.contains("wave")) {
    if (!j["wave"].is_string()) Fail(at + "/wave", "expected a string");
    r.wave = j["wave"].get<std::string>();
    if (r.wave != "sine" && r.wave != "square" && r.wave != "saw" && r.wave != "triangle" && r.wave != "noise")
      Fail(at + "/wave", "expected sine, square, saw, triangle or noise");
  }
  r.frequency = Number(j, "frequency", at, 1, 20000, r.frequency);
  r.frequencyEnd = Number(j, "frequencyEnd", at, 0, 20000, r.frequencyEnd);
  r.attack = Number(j, "attack", at, 0, 10, r.attack);
  r.decay = Number(j, "decay", at, 0, 60, r.decay);
  r.gain = Number(j, "gain", at, 0, 1, r.gain);
  r.lowpass = Number(j, "lowpass", at, 0, 20000, r.lowpass);
  r.repeat = static_cast<int>(Number(j, "repeat", at, 1, 100, static_cast<float>(r.repeat)));
  r.interval = Number(j, "interval", at, 0, 60, r.interval);
  return r;
}

}  // namespace

bool ParseSoundBank(const std::string& text, const std::string& displayName,
                    std::vector<std::unique_ptr<SoundClip>>& out, std::string* error) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = displayName + ": not valid JSON";
    return false;
  }
  std::vector<std::unique_ptr<SoundClip>> clips;
  try {
    if (!j.is_object() || !j.contains("clips") || !j["clips"].is_array()) Fail("/clips", "expected a list of clips");
    const Json& jc = j["clips"];
    for (std::size_t i = 0; i < jc.size(); ++i) {
      std::string at = "/clips/" + std::to_string(i);
      const Json& c = jc[i];
      if (!c.is_object()) Fail(at, "expected an object");
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "name" && it.key() != "length" && it.key() != "recipe")
          Fail(at + "/" + it.key(), "unknown member \"" + it.key() + "\"");
      if (!c.contains("name") || !c["name"].is_string() || c["name"].get<std::string>().empty())
        Fail(at + "/name", "expected the clip's name (a non-empty string)");
      auto clip = std::make_unique<SoundClip>();
      clip->SetName(c["name"].get<std::string>());
      for (const auto& other : clips)
        if (other->name() == clip->name()) Fail(at + "/name", "a second clip named \"" + clip->name() + "\"");
      if (!c.contains("length")) Fail(at, "a clip needs a \"length\" in seconds");
      clip->length = Number(c, "length", at, 0.001f, 3600, 0);
      if (c.contains("recipe")) clip->recipe = ParseRecipe(c["recipe"], at + "/recipe");
      clips.push_back(std::move(clip));
    }
  } catch (const Fault& f) {
    if (error) *error = displayName + ": " + f.where + ": " + f.what;
    return false;
  }
  for (auto& c : clips) out.push_back(std::move(c));
  return true;
}

bool LoadSoundBankFile(const std::string& path, std::vector<std::unique_ptr<SoundClip>>& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot read the file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ParseSoundBank(ss.str(), path, out, error);
}

}  // namespace rt
