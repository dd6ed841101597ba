// Reading the ads configuration file into network settings and configuration records.
#include "platform/adsdk/ad_config.h"

#include "platform/adsdk/video_ad_sdk.h"
#include "platform/scene/checked_reader.h"

namespace rt {
namespace {

using checked::Node;

// Turns the text of an ads configuration into an AdConfigFile. The top level hands each section to
// its own reader, which names the keys it accepts, checks types and ranges and writes into the
// struct it is given. Errors carry the place of the offending value, and the caller receives a
// result only when the whole document passed. This constant is the limit handed to the array check
// on the records.
constexpr std::size_t kMaxRecords = 256;

// A network's seed: any whole number from 0 up to the largest unsigned 64-bit one.
std::uint64_t Seed(const Node& v) {
  // A whole number arrives either as the signed Int type or in unsignedValue. Only the signed one
  // can be negative, so only it needs the sign test.
  const checked::Value& x = v.value();
  if (!x.IsInteger() || (x.type == checked::Value::Type::Int && x.integer < 0))
    v.Fail("expected a whole number of 0 or more, got " + checked::Describe(x));
  return x.type == checked::Value::Type::Int ? static_cast<std::uint64_t>(x.integer) : x.unsignedValue;
}

// Every key is optional, and an absent one leaves the struct's default: {"fillRate": 0.5} changes
// the fill rate and keeps loadDelay at 0.5 seconds and online at true.
void ReadNetwork(const Node& j, SimulatedNetworkSettings* n) {
  j.Object("an object of network settings", "network",
           {"seed", "fillRate", "loadDelay", "rewardedLength", "closeAfter", "online", "reward"});
  if (auto v = j.Find("seed")) n->seed = Seed(*v);
  if (auto v = j.Find("fillRate")) n->fillRate = v->Number(0, 1);
  if (auto v = j.Find("loadDelay")) n->loadDelay = v->Number(0, 3600);
  if (auto v = j.Find("rewardedLength")) n->rewardedLength = v->Number(0, 3600);
  if (auto v = j.Find("closeAfter")) n->closeAfter = v->Number(0, 3600);
  if (auto v = j.Find("online")) n->online = v->Bool();
  // The reward may be left out as a whole, but once given it needs both parts, so a file's type is
  // never paired with the default amount.
  if (auto r = j.Find("reward")) {
    r->Object("an object with type and amount", "reward", {"type", "amount"});
    n->reward.type = r->Required("type", "a reward needs a \"type\"").String();
    n->reward.amount = r->Required("amount", "a reward needs an \"amount\"").Number(-1e15, 1e15);
  }
}

// Works as ReadNetwork does: absent keys keep the defaults already in the settings.
void ReadVideoNetwork(const Node& j, SimulatedVideoSettings* n) {
  j.Object("an object of video network settings", "videoNetwork",
           {"seed", "fillRate", "delay", "videoLength", "skipAfter", "online"});
  if (auto v = j.Find("seed")) n->seed = Seed(*v);
  if (auto v = j.Find("fillRate")) n->fillRate = v->Number(0, 1);
  if (auto v = j.Find("delay")) n->delay = v->Number(0, 3600);
  if (auto v = j.Find("videoLength")) n->videoLength = v->Number(0, 3600);
  if (auto v = j.Find("skipAfter")) n->skipAfter = v->Number(0, 3600);
  if (auto v = j.Find("online")) n->online = v->Bool();
}

// The identifiers are refused here, at start, when they are of the wrong form: a wrong one
// would otherwise only show as failed initialisations and loads, far from its cause.
void ReadVideoIds(const Node& j, VideoAdIds* ids) {
  // Unlike the settings, all three identifiers are required once the section exists. Without the
  // section they stay empty.
  j.Object("an object with gameId, rewardedPlacement and videoPlacement", "video",
           {"gameId", "rewardedPlacement", "videoPlacement"});
  auto id = j.Required("gameId", "the video ads need a \"gameId\"");
  ids->gameId = id.String("a game identifier of seven decimal digits");
  if (!IsValidVideoGameId(ids->gameId))
    id.Fail("expected a game identifier of seven decimal digits, got " + checked::Describe(id.value()));
  // Both placements go through the same two checks, a string first and then its form, and the key
  // is built into the message so that it names the missing one.
  auto placement = [&](const char* key) {
    auto p = j.Required(key, std::string("the video ads need a \"") + key + "\"");
    std::string text = p.String("a placement identifier");
    if (!IsValidVideoPlacementId(text))
      p.Fail("expected a placement identifier (1 to 32 letters, digits or _), got " + checked::Describe(p.value()));
    return text;
  };
  ids->rewardedPlacement = placement("rewardedPlacement");
  ids->videoPlacement = placement("videoPlacement");
}

AdConfigRecord ReadRecord(const Node& j, const std::string& file) {
  j.Object("an object with type, name and fields", "record", {"type", "name", "fields"});
  AdConfigRecord rec;
  rec.type = j.Required("type", "a record needs a \"type\"").NonEmptyString("an asset type name");
  rec.name = j.Required("name", "a record needs a \"name\"").NonEmptyString("an asset name");
  rec.where = file + ": " + j.pointer();
  auto fields = j.Find("fields");
  // A record without fields is valid and comes back with an empty list.
  if (!fields) return rec;
  // The game checks the field names against its asset's own (src/ads); here only their values.
  std::size_t n = fields->Map("an object of field values");
  for (std::size_t i = 0; i < n; ++i) {
    Node v = fields->Member(i);
    // The false only fills the variant until the value's type is known; the branches below replace
    // it. A whole number such as 3 is stored as a double, like any other number.
    AdConfigField f{fields->Key(i), false, file + ": " + v.pointer()};
    const checked::Value& x = v.value();
    if (x.IsBool()) f.value = x.boolean;
    else if (x.IsNumber()) f.value = v.Finite();
    else if (x.IsString()) f.value = x.text;
    else v.Fail("expected a bool, a number or a string, got " + checked::Describe(x));
    rec.fields.push_back(std::move(f));
  }
  return rec;
}

}  // namespace

// Parses into a local file and moves it to the output only on success, so after a failure the
// caller's struct still holds what it held before.
bool ParseAdConfig(const std::string& text, const std::string& displayName, AdConfigFile* out, std::string* error) {
  AdConfigFile file;
  file.path = displayName;
  bool ok = checked::Read(
      text, displayName,
      [&](const Node& doc) {
        doc.Object("an object with network and assets", "top-level", {"network", "assets", "video", "videoNetwork"});
        // Each section is optional; one that is missing leaves its part of the file at the
        // defaults.
        if (auto n = doc.Find("network")) ReadNetwork(*n, &file.network);
        if (auto v = doc.Find("video")) ReadVideoIds(*v, &file.video);
        if (auto n = doc.Find("videoNetwork")) ReadVideoNetwork(*n, &file.videoNetwork);
        if (auto a = doc.Find("assets")) {
          std::size_t count = a->Array("an array of records", kMaxRecords);
          for (std::size_t i = 0; i < count; ++i) file.assets.push_back(ReadRecord((*a)[i], displayName));
        }
      },
      error);
  if (ok) *out = std::move(file);
  return ok;
}

bool ReadAdConfigFile(const std::string& path, AdConfigFile* out, std::string* error) {
  std::string text;
  // The text is parsed only if it could be read; otherwise the error from reading stands. The path
  // doubles as the name shown in messages.
  return checked::ReadFileText(path, &text, error) && ParseAdConfig(text, path, out, error);
}

}  // namespace rt
