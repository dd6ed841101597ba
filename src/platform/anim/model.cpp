// Model files: parsing and checking the JSON description of parts and clips, and sampling keys.
#include "platform/anim/model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/scene/checked_reader.h"

namespace rt {
namespace {

using checked::Node;

// A creature is drawn, posed and collided part by part: beyond these a file is refused rather
// than left to cost the frame (or the memory) it would.
constexpr std::size_t kMaxParts = 256;
constexpr std::size_t kMaxClips = 256;
constexpr std::size_t kMaxKeys = 4096;  // per track
constexpr float kMaxOffset = 1000;      // metres from the parent, and of a part's box
constexpr float kMaxDegrees = 3600;
constexpr double kMaxLength = 3600;      // seconds of a clip
constexpr std::size_t kMaxDetails = 64;  // solids fixed to one part

PartShape ReadShape(const Node& v) {
  const std::string shape = v.OneOf({"box", "roundedBox", "ellipsoid", "cone", "cylinder", "none"});
  for (int s = 0; s < kPartShapeCount; ++s)
    if (shape == PartShapeName(static_cast<PartShape>(s))) return static_cast<PartShape>(s);
  return PartShape::Box;
}

Color ReadColor(const Node& v) {
  const Vector3 c = v.Vec3(0, 1);
  return {c.x, c.y, c.z};
}

void ReadDetails(const Node& list, ModelPart& p) {
  std::size_t n = list.Array("an array of solids fixed to the part", kMaxDetails);
  for (std::size_t i = 0; i < n; ++i) {
    Node jd = list[i];
    jd.Object("a solid object", "detail", {"shape", "size", "color", "center", "rotation"});
    PartDetail d;
    d.color = p.color;
    if (auto v = jd.Find("shape")) d.shape = ReadShape(*v);
    if (auto v = jd.Find("size")) d.size = v->Vec3(0, kMaxOffset);
    if (auto v = jd.Find("color")) d.color = ReadColor(*v);
    if (auto v = jd.Find("center")) d.center = v->Vec3(-kMaxOffset, kMaxOffset);
    if (auto v = jd.Find("rotation")) d.rotation = Quaternion::Euler(v->Vec3(-kMaxDegrees, kMaxDegrees));
    p.details.push_back(d);
  }
}

void ReadParts(const Node& list, Model& m) {
  std::size_t n = list.Array("an array of parts", kMaxParts);
  for (std::size_t i = 0; i < n; ++i) {
    Node jp = list[i];
    jp.Object(
        "a part object", "part",
        {"name", "parent", "position", "rotation", "size", "shape", "color", "center", "shapeRotation", "details"});
    ModelPart p;
    Node name = jp.Required("name", "a part needs a \"name\"");
    p.name = name.String("the part's name as a string");
    if (p.name.empty() || p.name.find('/') != std::string::npos)
      name.Fail("a part name is non-empty and holds no '/', got " + checked::Describe(name.value()));
    if (m.PartIndex(p.name) >= 0) name.Fail("a second part named \"" + p.name + "\"");
    if (auto parent = jp.Find("parent")) {
      p.parent = parent->String("the parent part's name as a string");
      if (!p.parent.empty() && m.PartIndex(p.parent) < 0)
        parent->Fail("no part \"" + p.parent + "\" listed before this one");
    }
    p.path = p.parent.empty() ? p.name : m.parts[static_cast<std::size_t>(m.PartIndex(p.parent))].path + "/" + p.name;
    if (auto v = jp.Find("position")) p.rest.position = v->Vec3(-kMaxOffset, kMaxOffset);
    if (auto v = jp.Find("rotation")) p.rest.rotation = Quaternion::Euler(v->Vec3(-kMaxDegrees, kMaxDegrees));
    if (auto v = jp.Find("size")) p.size = v->Vec3(0, kMaxOffset);
    if (auto v = jp.Find("shape")) p.shape = ReadShape(*v);
    if (auto v = jp.Find("color")) p.color = ReadColor(*v);
    if (auto v = jp.Find("center")) p.center = v->Vec3(-kMaxOffset, kMaxOffset);
    if (auto v = jp.Find("shapeRotation")) p.shapeRotation = Quaternion::Euler(v->Vec3(-kMaxDegrees, kMaxDegrees));
    // Details take the part's colour by default, so the colour is read first wherever it stands.
    if (auto v = jp.Find("details")) ReadDetails(*v, p);
    m.parts.push_back(std::move(p));
  }
}

// `length` is the clip's length as the file wrote it, so a last key at exactly that time fits.
ClipTrack ReadTrack(const Node& list, int part, const ModelPart& rest, double length) {
  std::size_t n = list.Array("a non-empty array of keys", kMaxKeys);
  if (n == 0) list.Fail("expected a non-empty array of keys, got an empty array");
  ClipTrack t;
  t.part = part;
  for (std::size_t k = 0; k < n; ++k) {
    Node jk = list[k];
    jk.Object("a key object", "key", {"t", "position", "rotation"});
    Keyframe key;
    Node time = jk.Required("t", "a key needs a time \"t\"");
    key.time = static_cast<float>(time.Number(0, length));
    if (!t.keys.empty() && key.time <= t.keys.back().time)
      time.Fail("expected a time after the previous key's " + checked::NumberText(t.keys.back().time) + ", got " +
                checked::Describe(time.value()));
    // A key that leaves out position or rotation keeps the part's rest value for it.
    key.pose = rest.rest;
    if (auto v = jk.Find("position")) key.pose.position = v->Vec3(-kMaxOffset, kMaxOffset);
    if (auto v = jk.Find("rotation")) key.pose.rotation = Quaternion::Euler(v->Vec3(-kMaxDegrees, kMaxDegrees));
    t.keys.push_back(key);
  }
  t.Prepare();
  return t;
}

void ReadClips(const Node& list, Model& m) {
  std::size_t n = list.Array("an array of clips", kMaxClips);
  for (std::size_t i = 0; i < n; ++i) {
    Node jc = list[i];
    jc.Object("a clip object", "clip", {"name", "length", "loop", "tracks"});
    AnimClip c;
    Node name = jc.Required("name", "a clip needs a \"name\"");
    c.name = name.NonEmptyString("the clip's name as a non-empty string");
    if (m.ClipIndex(c.name) >= 0) name.Fail("a second clip named \"" + c.name + "\"");
    // Keys are checked against the length, so it is read first wherever the file puts it.
    double length = jc.Required("length", "a clip needs a \"length\" in seconds").Number(0.001, kMaxLength);
    c.length = static_cast<float>(length);
    if (auto v = jc.Find("loop")) c.loop = v->Bool();
    if (auto tracks = jc.Find("tracks")) {
      std::size_t count = tracks->Map("an object of part name -> keys");
      for (std::size_t k = 0; k < count; ++k) {
        Node track = tracks->Member(k);
        int part = m.PartIndex(tracks->Key(k));
        if (part < 0) track.Fail("no part named \"" + tracks->Key(k) + "\" in the model");
        c.tracks.push_back(ReadTrack(track, part, m.parts[static_cast<std::size_t>(part)], length));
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
  p.position =
      a.pose.position == b.pose.position ? a.pose.position : Vector3::Lerp(a.pose.position, b.pose.position, f);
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

bool ParseModel(const std::string& text, const std::string& displayName, Model& out, std::string* error) {
  Model m;
  m.SetName(out.name());
  bool ok = checked::Read(
      text, displayName,
      [&](const Node& doc) {
        doc.Object("an object with \"parts\" and \"clips\" arrays", "top-level", {"parts", "clips"});
        if (auto parts = doc.Find("parts")) ReadParts(*parts, m);
        if (auto clips = doc.Find("clips")) ReadClips(*clips, m);
      },
      error);
  if (!ok) return false;
  out.parts = std::move(m.parts);
  out.clips = std::move(m.clips);
  out.NoteChanged();
  return true;
}

bool LoadModelFile(const std::string& path, Model& out, std::string* error) {
  std::string text;
  if (!checked::ReadFileText(path, &text, error)) return false;
  out.SetName(std::filesystem::path(path).stem().string());
  return ParseModel(text, path, out, error);
}

}  // namespace rt
