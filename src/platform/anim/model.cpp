// Model files: parsing and checking the JSON description of parts and clips, and sampling keys.
#include "platform/anim/model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace rt {
namespace {

using Json = nlohmann::json;

struct Fault {
  std::string where;  // JSON path
  std::string what;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw Fault{where, what}; }

float Number(const Json& j, const std::string& where, const char* what) {
  if (!j.is_number()) Fail(where, std::string("expected ") + what + " (a number)");
  return j.get<float>();
}

Vector3 Vec3(const Json& j, const std::string& where) {
  if (!j.is_array() || j.size() != 3) Fail(where, "expected [x, y, z]");
  Vector3 v;
  v.x = Number(j[0], where + "/0", "x");
  v.y = Number(j[1], where + "/1", "y");
  v.z = Number(j[2], where + "/2", "z");
  return v;
}

std::string Text(const Json& j, const std::string& where, const char* what) {
  if (!j.is_string()) Fail(where, std::string("expected ") + what + " (a string)");
  return j.get<std::string>();
}

void CheckKeys(const Json& obj, const std::string& where, std::initializer_list<const char*> allowed) {
  if (!obj.is_object()) Fail(where, "expected an object");
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok) Fail(where + "/" + it.key(), "unknown member \"" + it.key() + "\"");
  }
}

void ParseParts(const Json& jparts, Model& m) {
  if (!jparts.is_array()) Fail("/parts", "expected a list of parts");
  for (std::size_t i = 0; i < jparts.size(); ++i) {
    std::string at = "/parts/" + std::to_string(i);
    const Json& jp = jparts[i];
    CheckKeys(jp, at, {"name", "parent", "position", "rotation", "size"});
    ModelPart p;
    if (!jp.contains("name")) Fail(at, "a part needs a \"name\"");
    p.name = Text(jp["name"], at + "/name", "the part's name");
    if (p.name.empty() || p.name.find('/') != std::string::npos) Fail(at + "/name", "a part name is non-empty and holds no '/'");
    if (m.PartIndex(p.name) >= 0) Fail(at + "/name", "a second part named \"" + p.name + "\"");
    if (jp.contains("parent")) p.parent = Text(jp["parent"], at + "/parent", "the parent part's name");
    if (!p.parent.empty()) {
      int parent = m.PartIndex(p.parent);
      if (parent < 0) Fail(at + "/parent", "no part \"" + p.parent + "\" listed before this one");
      p.path = m.parts[static_cast<std::size_t>(parent)].path + "/" + p.name;
    } else {
      p.path = p.name;
    }
    if (jp.contains("position")) p.rest.position = Vec3(jp["position"], at + "/position");
    if (jp.contains("rotation")) p.rest.rotation = Quaternion::Euler(Vec3(jp["rotation"], at + "/rotation"));
    if (jp.contains("size")) p.size = Vec3(jp["size"], at + "/size");
    m.parts.push_back(std::move(p));
  }
}

ClipTrack ParseTrack(const Json& jkeys, const std::string& at, int part, const ModelPart& rest, float length) {
  if (!jkeys.is_array() || jkeys.empty()) Fail(at, "expected a non-empty list of keys");
  ClipTrack t;
  t.part = part;
  for (std::size_t k = 0; k < jkeys.size(); ++k) {
    std::string kat = at + "/" + std::to_string(k);
    const Json& jk = jkeys[k];
    CheckKeys(jk, kat, {"t", "position", "rotation"});
    if (!jk.contains("t")) Fail(kat, "a key needs a time \"t\"");
    Keyframe key;
    key.time = Number(jk["t"], kat + "/t", "the key's time in seconds");
    if (key.time < 0 || key.time > length) Fail(kat + "/t", "a key time within 0 and the clip's length");
    if (!t.keys.empty() && key.time <= t.keys.back().time) Fail(kat + "/t", "key times in increasing order");
    // A key that leaves out position or rotation keeps the part's rest value for it.
    key.pose = rest.rest;
    if (jk.contains("position")) key.pose.position = Vec3(jk["position"], kat + "/position");
    if (jk.contains("rotation")) key.pose.rotation = Quaternion::Euler(Vec3(jk["rotation"], kat + "/rotation"));
    t.keys.push_back(key);
  }
  t.Prepare();
  return t;
}

void ParseClips(const Json& jclips, Model& m) {
  if (!jclips.is_array()) Fail("/clips", "expected a list of clips");
  for (std::size_t i = 0; i < jclips.size(); ++i) {
    std::string at = "/clips/" + std::to_string(i);
    const Json& jc = jclips[i];
    CheckKeys(jc, at, {"name", "length", "loop", "tracks"});
    AnimClip c;
    if (!jc.contains("name")) Fail(at, "a clip needs a \"name\"");
    c.name = Text(jc["name"], at + "/name", "the clip's name");
    if (c.name.empty()) Fail(at + "/name", "a non-empty clip name");
    if (m.ClipIndex(c.name) >= 0) Fail(at + "/name", "a second clip named \"" + c.name + "\"");
    if (!jc.contains("length")) Fail(at, "a clip needs a \"length\" in seconds");
    c.length = Number(jc["length"], at + "/length", "the clip's length in seconds");
    if (!(c.length > 0)) Fail(at + "/length", "a length above 0 seconds");
    if (jc.contains("loop")) {
      if (!jc["loop"].is_boolean()) Fail(at + "/loop", "expected true or false");
      c.loop = jc["loop"].get<bool>();
    }
    if (jc.contains("tracks")) {
      const Json& jt = jc["tracks"];
      if (!jt.is_object()) Fail(at + "/tracks", "expected an object of part name -> keys");
      for (auto it = jt.begin(); it != jt.end(); ++it) {
        std::string tat = at + "/tracks/" + it.key();
        int part = m.PartIndex(it.key());
        if (part < 0) Fail(tat, "no part named \"" + it.key() + "\" in the model");
        c.tracks.push_back(ParseTrack(it.value(), tat, part, m.parts[static_cast<std::size_t>(part)], c.length));
      }
    }
    m.clips.push_back(std::move(c));
  }
}

}  // namespace

PartPose ClipTrack::Sample(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().time) return keys.front().pose;
  if (t >= keys.back().time) return keys.back().pose;
  // Few keys per track: a linear search beats a binary one here.
  std::size_t i = 1;
  while (keys[i].time < t) ++i;
  const Keyframe& a = keys[i - 1];
  const Keyframe& b = keys[i];
  float f = (t - a.time) / (b.time - a.time);
  // Most tracks key only one of the two; the other stays put and needs no interpolation.
  PartPose p;
  p.position = a.pose.position == b.pose.position ? a.pose.position : Vector3::Lerp(a.pose.position, b.pose.position, f);
  if (!prepared) {
    p.rotation = Quaternion::Slerp(a.pose.rotation, b.pose.rotation, f);
  } else if (a.arc == 0) {
    p.rotation = a.pose.rotation;
  } else {
    // Slerp with the arc known: two sines instead of an acos, a division and a normalise.
    float wa = std::sin((1 - f) * a.arc) * a.invSinArc;
    float wb = std::sin(f * a.arc) * a.invSinArc;
    if (a.flipNext) wb = -wb;
    const Quaternion& qa = a.pose.rotation;
    const Quaternion& qb = b.pose.rotation;
    p.rotation = {wa * qa.x + wb * qb.x, wa * qa.y + wb * qb.y, wa * qa.z + wb * qb.z, wa * qa.w + wb * qb.w};
  }
  return p;
}

void ClipTrack::Prepare() {
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    Keyframe& k = keys[i];
    Quaternion a = k.pose.rotation.normalized(), b = keys[i + 1].pose.rotation.normalized();
    k.pose.rotation = a;
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    k.flipNext = dot < 0;
    dot = std::min(std::abs(dot), 1.0f);
    // Nearly equal rotations: hold the first (the arc is far below what anyone sees).
    k.arc = dot > 1.0f - 1e-7f ? 0.0f : std::acos(dot);
    k.invSinArc = k.arc == 0 ? 0.0f : 1.0f / std::sin(k.arc);
  }
  if (!keys.empty()) keys.back().pose.rotation = keys.back().pose.rotation.normalized();
  prepared = true;
}

const AnimClip* Model::FindClip(std::string_view name) const {
  int i = ClipIndex(name);
  return i < 0 ? nullptr : &clips[static_cast<std::size_t>(i)];
}

int Model::ClipIndex(std::string_view name) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == name) return static_cast<int>(i);
  return -1;
}

int Model::PartIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (parts[i].name == name) return static_cast<int>(i);
  return -1;
}

bool ParseModel(const std::string& text, const std::string& displayName, Model& out, std::string* error) {
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = displayName + ": not valid JSON";
    return false;
  }
  Model m;
  m.SetName(out.name());
  try {
    CheckKeys(j, "", {"parts", "clips"});
    if (j.contains("parts")) ParseParts(j["parts"], m);
    if (j.contains("clips")) ParseClips(j["clips"], m);
  } catch (const Fault& f) {
    if (error) *error = displayName + ": " + (f.where.empty() ? "/" : f.where) + ": " + f.what;
    return false;
  }
  out.parts = std::move(m.parts);
  out.clips = std::move(m.clips);
  out.NoteChanged();
  return true;
}

bool LoadModelFile(const std::string& path, Model& out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = path + ": cannot read the file";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  out.SetName(std::filesystem::path(path).stem().string());
  return ParseModel(ss.str(), path, out, error);
}

}  // namespace rt
