// Rifle profile files: reading and range-checking each rifle's numbers through the checked reader.
#include "platform/kit/rifle_profile.h"

#include <set>

#include "platform/scene/checked_reader.h"

namespace {

using rt::checked::Node;

// Turns rifle JSON into profiles, all or nothing. LoadRifleProfilesFile fetches the text,
// ParseRifleProfiles walks the array and ReadOne checks each entry against its allowed keys and
// ranges. A failed check ends up as a false result with a message, and the caller's list changes
// only on success. At most this many rifles are accepted in a file.
constexpr std::size_t kMaxRifles = 64;

// Only the name is required; an absent key keeps the default from the class, so {"name": "Rifle1"}
// gives a magazine of 1 and a range of 400.
std::unique_ptr<RifleProfile> ReadOne(const Node& j) {
  // A new setting must be added to this list as well as read below, or files that use it are
  // refused.
  j.Object("a rifle object", "rifle",
           {"name", "title", "magazine", "zoomFieldOfView", "swayDegrees", "swaySpeed", "muzzleSpeed", "fireInterval",
            "reloadSeconds", "range", "viewModel", "reticle", "shotSound"});
  auto p = std::make_unique<RifleProfile>();
  p->SetName(j.Required("name", "a rifle needs a \"name\"").NonEmptyString("the rifle's name as a non-empty string"));
  if (auto v = j.Find("title")) p->title = v->String();
  if (auto v = j.Find("magazine")) p->magazine = v->Int(1, 100);
  if (auto v = j.Find("zoomFieldOfView")) p->zoomFieldOfView = v->Float(1, 90);
  if (auto v = j.Find("swayDegrees")) p->swayDegrees = v->Float(0, 20);
  if (auto v = j.Find("swaySpeed")) p->swaySpeed = v->Float(0, 10);
  if (auto v = j.Find("muzzleSpeed")) p->muzzleSpeed = v->Float(1, 5000);
  if (auto v = j.Find("fireInterval")) p->fireInterval = v->Float(0, 30);
  if (auto v = j.Find("reloadSeconds")) p->reloadSeconds = v->Float(0.01f, 30);
  if (auto v = j.Find("range")) p->range = v->Float(1, 10000);
  if (auto v = j.Find("viewModel")) p->viewModel = v->NonEmptyString("a model's name as a non-empty string");
  if (auto v = j.Find("reticle")) {
    // These spellings must match ReticleName, which the loop uses to turn the text back into the
    // enum value.
    const std::string name = v->OneOf({"milDot", "duplex", "fineCross"});
    for (Reticle r : {Reticle::MilDot, Reticle::Duplex, Reticle::FineCross})
      if (name == ReticleName(r)) p->reticle = r;
  }
  if (auto v = j.Find("shotSound")) p->shotSound = v->String();
  return p;
}

}  // namespace

const char* ReticleName(Reticle reticle) {
  switch (reticle) {
    case Reticle::Duplex: return "duplex";
    case Reticle::FineCross: return "fineCross";
    default: return "milDot";
  }
}

bool ParseRifleProfiles(const std::string& text, const std::string& displayName,
                        std::vector<std::unique_ptr<RifleProfile>>& out, std::string* error) {
  std::vector<std::unique_ptr<RifleProfile>> rifles;
  bool ok = rt::checked::Read(
      text, displayName,
      [&](const Node& doc) {
        doc.Object("an object with a \"rifles\" array", "top-level", {"rifles"});
        Node list = doc.Required("rifles", "a rifle file needs a \"rifles\" array");
        std::size_t n = list.Array("an array of rifles", kMaxRifles);
        std::set<std::string> names;
        for (std::size_t i = 0; i < n; ++i) {
          auto p = ReadOne(list[i]);
          // Rifles are looked up as assets by name, so two may not share one. The failure is
          // raised on the second entry's name, so the message points there.
          if (!names.insert(p->name()).second)
            list[i].Required("name", "").Fail("the name \"" + p->name() + "\" is used twice");
          rifles.push_back(std::move(p));
        }
      },
      error);
  // Replaces whatever the caller's list held rather than appending to it.
  if (ok) out = std::move(rifles);
  return ok;
}

bool LoadRifleProfilesFile(const std::string& path, std::vector<std::unique_ptr<RifleProfile>>& out,
                           std::string* error) {
  std::string text;
  return rt::checked::ReadFileText(path, &text, error) && ParseRifleProfiles(text, path, out, error);
}
