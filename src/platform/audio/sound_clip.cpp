// Sound bank files: reading and checking the clip list and each clip's synthesis recipe.
#include "platform/audio/sound_clip.h"

#include "platform/scene/checked_reader.h"

namespace rt {
namespace {

using checked::Node;

constexpr std::size_t kMaxClips = 1024;

SoundRecipe ReadRecipe(const Node& j) {
  j.Object("a recipe object", "recipe",
           {"wave", "frequency", "frequencyEnd", "attack", "decay", "gain", "lowpass", "repeat", "interval"});
  SoundRecipe r;
  if (auto v = j.Find("wave")) r.wave = v->OneOf({"sine", "square", "saw", "triangle", "noise"});
  if (auto v = j.Find("frequency")) r.frequency = v->Float(1, 20000);
  if (auto v = j.Find("frequencyEnd")) r.frequencyEnd = v->Float(0, 20000);
  if (auto v = j.Find("attack")) r.attack = v->Float(0, 10);
  if (auto v = j.Find("decay")) r.decay = v->Float(0, 60);
  if (auto v = j.Find("gain")) r.gain = v->Float(0, 1);
  if (auto v = j.Find("lowpass")) r.lowpass = v->Float(0, 20000);
  if (auto v = j.Find("repeat")) r.repeat = v->Int(1, 100);
  if (auto v = j.Find("interval")) r.interval = v->Float(0, 60);
  return r;
}

}  // namespace

bool ParseSoundBank(const std::string& text, const std::string& displayName,
                    std::vector<std::unique_ptr<SoundClip>>& out, std::string* error) {
  std::vector<std::unique_ptr<SoundClip>> clips;
  bool ok = checked::Read(text, displayName, [&](const Node& doc) {
    doc.Object("an object with a \"clips\" array", "top-level", {"clips"});
    Node list = doc.Required("clips", "a sound bank needs a \"clips\" array");
    std::size_t n = list.Array("an array of clips", kMaxClips);
    for (std::size_t i = 0; i < n; ++i) {
      Node c = list[i];
      c.Object("a clip object", "clip", {"name", "length", "recipe"});
      auto clip = std::make_unique<SoundClip>();
      Node name = c.Required("name", "a clip needs a \"name\"");
      clip->SetName(name.NonEmptyString("the clip's name as a non-empty string"));
      for (const auto& other : clips)
        if (other->name() == clip->name()) name.Fail("a second clip named \"" + clip->name() + "\"");
      clip->length = c.Required("length", "a clip needs a \"length\" in seconds").Float(0.001f, 3600);
      if (auto r = c.Find("recipe")) clip->recipe = ReadRecipe(*r);
      clips.push_back(std::move(clip));
    }
  }, error);
  if (!ok) return false;
  for (auto& c : clips) out.push_back(std::move(c));
  return true;
}

bool LoadSoundBankFile(const std::string& path, std::vector<std::unique_ptr<SoundClip>>& out, std::string* error) {
  std::string text;
  return checked::ReadFileText(path, &text, error) && ParseSoundBank(text, path, out, error);
}

}  // namespace rt
