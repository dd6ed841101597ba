// Sound bank files: reading and checking the clip list and each clip's synthesis recipe.
#include "platform/audio/sound_clip.h"

#include "platform/scene/checked_reader.h"

namespace rt {
namespace {

using checked::Node;

// Turns a bank's JSON-like text into SoundClip objects, checking each value's range as it is read.
// LoadSoundBankFile reads the text and ParseSoundBank walks the clips, handing a clip's recipe to
// ReadRecipe, which uses ReadLayerKeys both for the recipe's own keys and for the entries of
// "layers". Clips gather in a local list and reach the caller's list only once the whole document
// has been accepted.
constexpr std::size_t kMaxClips = 1024;
// Limits the "layers" array alone; a first layer made from the recipe's own keys comes on top, so
// a recipe can hold 17.
constexpr std::size_t kMaxLayers = 16;
constexpr std::size_t kMaxFormants = 4;
constexpr std::size_t kMaxNotes = 256;

// Reads the layer keys that `j` holds into `l`; returns whether it held any.
bool ReadLayerKeys(const Node& j, SoundLayer& l, bool withGain) {
  bool any = false;
  auto find = [&](const char* key) {
    auto v = j.Find(key);
    // Presence counts, not the value: a key that repeats its default still makes ReadRecipe add a
    // first layer.
    any = any || v.has_value();
    return v;
  };
  // A key that is absent leaves the field at the default SoundLayer gave it.
  if (auto v = find("wave")) l.wave = v->OneOf({"sine", "square", "saw", "triangle", "noise"});
  if (auto v = find("frequency")) l.frequency = v->Float(1, 20000);
  if (auto v = find("frequencyEnd")) l.frequencyEnd = v->Float(0, 20000);
  if (auto v = find("harmonics")) l.harmonics = v->Int(1, 16);
  if (auto v = find("attack")) l.attack = v->Float(0, 10);
  if (auto v = find("hold")) l.hold = v->Float(0, 60);
  if (auto v = find("decay")) l.decay = v->Float(0, 60);
  // At the recipe's level the gain is left to ReadRecipe and does not count as a layer key, so a
  // recipe with just "gain" and "layers" gets no extra first layer.
  if (withGain)
    if (auto v = find("gain")) l.gain = v->Float(0, 1);
  if (auto v = find("delay")) l.delay = v->Float(0, 3600);
  if (auto v = find("lowpass")) l.lowpass = v->Float(0, 20000);
  if (auto v = find("lowpassEnd")) l.lowpassEnd = v->Float(0, 20000);
  if (auto v = find("highpass")) l.highpass = v->Float(0, 20000);
  if (auto v = find("formants")) {
    std::size_t n = v->Array("formant frequencies in Hz", kMaxFormants);
    // Appends, so the layer passed in must start with an empty list; both callers pass a new one.
    // The same goes for the notes below.
    for (std::size_t i = 0; i < n; ++i) l.formants.push_back((*v)[i].Float(20, 20000));
  }
  if (auto v = find("formantShift")) l.formantShift = v->Float(0.1f, 10);
  if (auto v = find("resonance")) l.resonance = v->Float(0.5f, 50);
  if (auto v = find("vibrato")) l.vibrato = v->Float(0, 100);
  if (auto v = find("vibratoDepth")) l.vibratoDepth = v->Float(0, 24);
  if (auto v = find("tremolo")) l.tremolo = v->Float(0, 1000);
  if (auto v = find("tremoloDepth")) l.tremoloDepth = v->Float(0, 1);
  if (auto v = find("drive")) l.drive = v->Float(0, 20);
  if (auto v = find("jitter")) l.jitter = v->Float(0, 1);
  if (auto v = find("repeat")) l.repeat = v->Int(1, 1000);
  if (auto v = find("interval")) l.interval = v->Float(0, 60);
  if (auto v = find("notes")) {
    std::size_t n = v->Array("notes in semitones", kMaxNotes);
    // 48 semitones is four octaves either way.
    for (std::size_t i = 0; i < n; ++i) l.notes.push_back((*v)[i].Int(-48, 48));
  }
  return any;
}

// The layer keys accepted both in a recipe and in a layer. A new key needs an entry here as well
// as a find call in ReadLayerKeys. It is a macro so that it can expand inside a braced list next
// to other keys.
#define DINO_LAYER_KEYS                                                                                        \
  "wave", "frequency", "frequencyEnd", "harmonics", "attack", "hold", "decay", "gain", "delay", "lowpass",     \
      "lowpassEnd", "highpass", "formants", "formantShift", "resonance", "vibrato", "vibratoDepth", "tremolo", \
      "tremoloDepth", "drive", "jitter", "repeat", "interval", "notes"

// A recipe's own layer keys make its first layer; "layers" adds more. `gain` at the recipe's
// level is the clip's peak, in a layer its share.
SoundRecipe ReadRecipe(const Node& j) {
  j.Object("a recipe object", "recipe", {DINO_LAYER_KEYS, "layers", "seed", "echo", "echoFeedback", "loop"});
  SoundRecipe r;
  SoundLayer first;
  bool flat = ReadLayerKeys(j, first, false);
  auto layers = j.Find("layers");
  // An empty recipe gets one default layer. Wave "noise" with two entries in "layers" gives three
  // layers, the flat one first, while an empty "layers" array and no layer keys gives none.
  if (flat || !layers) r.layers.push_back(first);
  if (layers) {
    std::size_t n = layers->Array("an array of layers", kMaxLayers);
    for (std::size_t i = 0; i < n; ++i) {
      Node l = (*layers)[i];
      l.Object("a layer object", "layer", {DINO_LAYER_KEYS});
      SoundLayer layer;
      ReadLayerKeys(l, layer, true);
      r.layers.push_back(layer);
    }
  }
  if (auto v = j.Find("gain")) r.gain = v->Float(0, 1);
  // The upper limit is the largest 32-bit signed int, so the cast to unsigned keeps the value.
  if (auto v = j.Find("seed")) r.seed = static_cast<std::uint32_t>(v->Int(0, 2147483647));
  if (auto v = j.Find("echo")) r.echo = v->Float(0, 2);
  if (auto v = j.Find("echoFeedback")) r.echoFeedback = v->Float(0, 0.9f);
  if (auto v = j.Find("loop")) r.loop = v->Bool();
  return r;
}

#undef DINO_LAYER_KEYS

}  // namespace

// Adds the clips of the text to whatever `out` already holds. On failure it returns false and
// leaves `out` as it was.
bool ParseSoundBank(const std::string& text, const std::string& displayName,
                    std::vector<std::unique_ptr<SoundClip>>& out, std::string* error) {
  std::vector<std::unique_ptr<SoundClip>> clips;
  bool ok = checked::Read(
      text, displayName,
      [&](const Node& doc) {
        doc.Object("an object with a \"clips\" array", "top-level", {"clips"});
        Node list = doc.Required("clips", "a sound bank needs a \"clips\" array");
        std::size_t n = list.Array("an array of clips", kMaxClips);
        for (std::size_t i = 0; i < n; ++i) {
          Node c = list[i];
          c.Object("a clip object", "clip", {"name", "length", "recipe"});
          auto clip = std::make_unique<SoundClip>();
          Node name = c.Required("name", "a clip needs a \"name\"");
          clip->SetName(name.NonEmptyString("the clip's name as a non-empty string"));
          // Runs before the clip joins the list, so it is not compared with itself. Names are
          // compared within this text, not with clips already in `out`. A full bank of 1024 clips
          // takes at most 523,776 comparisons.
          for (const auto& other : clips)
            if (other->name() == clip->name()) name.Fail("a second clip named \"" + clip->name() + "\"");
          // The lower limit of a millisecond rules out clips of zero length.
          clip->length = c.Required("length", "a clip needs a \"length\" in seconds").Float(0.001f, 3600);
          if (auto r = c.Find("recipe")) clip->recipe = ReadRecipe(*r);
          else clip->recipe.layers.emplace_back();
          clips.push_back(std::move(clip));
        }
      },
      error);
  if (!ok) return false;
  // Ownership moves to `out` in the order of the file.
  for (auto& c : clips) out.push_back(std::move(c));
  return true;
}

bool LoadSoundBankFile(const std::string& path, std::vector<std::unique_ptr<SoundClip>>& out, std::string* error) {
  std::string text;
  // The parse is skipped when the file cannot be read, so `error` comes from the step that failed.
  // The path doubles as the display name.
  return checked::ReadFileText(path, &text, error) && ParseSoundBank(text, path, out, error);
}

}  // namespace rt
