// The scenario runner: script parsing, the fresh process state of each script, the built-in
// commands and expressions, and the comparison of `expect`.
#include "platform/scenario/scenario.h"
#include "platform/core/number_text.h"

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/statics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"

namespace rt {

namespace script {

// The one way a script error is raised. It never returns, so code after a failed check may rely on
// the check; RunText catches the exception and adds the script's name and line.
void Fail(const std::string& why) { throw ScenarioError(why); }

// The count must match exactly, so extra words are refused as well as missing ones.
void NeedArgs(const std::vector<std::string>& args, std::size_t n, const char* usage) {
  if (args.size() != n) Fail(std::string("usage: ") + usage);
}

// The whole word must be used up: "12x" stops at the x and is refused. Infinities and NaN are not
// filtered here, so callers that need finite values test for them.
bool ReadNumber(const std::string& word, double* out) {
  auto r = FromChars(word.data(), word.data() + word.size(), *out);
  return !word.empty() && r.ec == std::errc() && r.ptr == word.data() + word.size();
}

// Both bounds are allowed values. NaN needs the isfinite test, because it would pass both
// comparisons.
double Number(const std::string& word, const char* what, double lo, double hi) {
  double v;
  if (!ReadNumber(word, &v) || !std::isfinite(v) || v < lo || v > hi)
    Fail(std::string(what) + ": expected a number from " + NumberText(lo) + " to " + NumberText(hi) + ", got \"" +
         word + "\"");
  return v;
}

float Float(const std::string& word, const char* what) {
  double v;
  // The range is tested while the value is still a double, since converting a double beyond the
  // float range to float is undefined behaviour.
  if (!ReadNumber(word, &v) || !std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
    Fail(std::string(what) + ": expected a finite number, got \"" + word + "\"");
  return static_cast<float>(v);
}

// Reads an integer directly instead of rounding a double, so large values stay exact and "1.0" or
// "1e3" is refused. The bounds are inclusive, and an overflowing word fails through r.ec.
long long Whole(const std::string& word, const char* what, long long lo, long long hi) {
  long long v = 0;
  auto r = std::from_chars(word.data(), word.data() + word.size(), v);
  if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size() || v < lo || v > hi)
    Fail(std::string(what) + ": expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
         ", got \"" + word + "\"");
  return v;
}

int Int(const std::string& word, const char* what) {
  return static_cast<int>(Whole(word, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Covers the full 64-bit range, which Whole can't. For an unsigned type from_chars takes no minus
// sign, so "-1" is an error and doesn't wrap round.
std::uint64_t Unsigned(const std::string& word, const char* what) {
  std::uint64_t v = 0;
  auto r = std::from_chars(word.data(), word.data() + word.size(), v);
  if (word.empty() || r.ec != std::errc() || r.ptr != word.data() + word.size())
    Fail(std::string(what) + ": expected a whole number from 0 to " +
         std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", got \"" + word + "\"");
  return v;
}

// ToChars writes no terminating zero, so the string's length comes from r.ptr.
std::string NumberText(double v) {
  char buf[32];
  auto r = ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
// A separate overload keeps a float from being widened first: 0.1f as a double is
// 0.10000000149011612, and those digits would show up in the output.
std::string NumberText(float v) {
  char buf[32];
  auto r = ToChars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace script

namespace {

// Bounds that catch a mistyped count or duration before it runs for hours: a day of game
// time, and as many frames as a day at the highest frame rate.
constexpr double kMaxSeconds = 86400;
// 86,400 seconds times 1000, the highest rate the fps command accepts.
constexpr long long kMaxFrames = 86'400'000;

// The argument count is stored with the function because Evaluate needs it to tell where an
// expression ends and the operator begins.
struct ExprEntry {
  int argc;
  ScenarioExpression fn;
};
// The table is a local static, built on first use. Other files register during static
// initialization, whose order between files is not fixed, so a plain global might not exist yet.
std::map<std::string, ScenarioCommand>& Commands() {
  static std::map<std::string, ScenarioCommand> m;
  return m;
}
std::map<std::string, ExprEntry>& Expressions() {
  static std::map<std::string, ExprEntry> m;
  return m;
}

using script::Fail;
using script::NeedArgs;
using script::NumberText;

// Built on first use for the same reason as the command table.
std::map<std::string, ScenarioAssetLoader>& AssetKinds() {
  static std::map<std::string, ScenarioAssetLoader> m;
  return m;
}

// The form that expect reads back as a list of three numbers.
std::string Vec(Vector3 v) { return NumberText(v.x) + " " + NumberText(v.y) + " " + NumberText(v.z); }

// Names joined by single slashes: the engine's FindPath reads "Rig/Camera/" as Rig/Camera, and
// a script's path must say what it means.
void CheckObjectPath(const std::string& path) {
  // A bare name has no slash and nothing to check. This also covers the empty string, so front()
  // and back() below always have a character to read.
  if (path.find('/') == std::string::npos) return;
  if (path.front() == '/') Fail("object path " + path + " starts with /");
  if (path.back() == '/') Fail("object path " + path + " ends with /");
  if (path.find("//") != std::string::npos) Fail("object path " + path + " has an empty name between two /");
}

// The reflection's text readers take nan, inf and floats out of range; a script's numbers
// must be finite, and object paths well formed, before they reach them.
void CheckFieldText(TypeDesc type, const std::string& text, const std::string& what) {
  switch (type.kind) {
    case FieldKind::Float: script::Float(text, what.c_str()); break;
    case FieldKind::Double:
      script::Number(text, what.c_str(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
      break;
    case FieldKind::Vector2:
    case FieldKind::Vector3:
    case FieldKind::Color: {
      // Checks each word as a number but not how many there are; the count is left to the
      // reflection's reader.
      std::istringstream in(text);
      std::string w;
      while (in >> w) script::Float(w, what.c_str());
      break;
    }
    case FieldKind::ObjectRef:
    case FieldKind::TransformRef:
    case FieldKind::ComponentRef:
      // "null" is the word for an empty reference and not a path.
      if (text != "null") CheckObjectPath(text);
      break;
    default: break;
  }
}

// Turns a missing component into a script error, so callers can use the pointer without a test.
Component* FindComponent(Object* o, const std::string& cls) {
  Component* c = o->GetComponent(cls);
  if (!c) Fail("no component " + cls + " on " + o->path());
  return c;
}

// The field is looked up in the class information of the component itself, and the error names
// that class.
const FieldInfo* FindField(Component* c, const std::string& field) {
  const FieldInfo* f = c->classInfo().FindField(field);
  if (!f) Fail(c->classInfo().name + " has no field " + field);
  return f;
}

// Each call gives a new, empty folder. The caller must record that it owns it, or cleanup will
// leave it on disk.
std::filesystem::path FreshDataDir() {
  static int n = 0;
  std::filesystem::path tmp;
  std::string why;
  if (!TemporaryFolder(&tmp, &why)) Fail(why);
  // The process id keeps runners working at the same time apart, and the counter separates the
  // folders within one process.
  auto dir = tmp / ("dinoscope-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  std::error_code ec;
  // Process ids are reused, so a folder left by an earlier run may have this name; its old
  // contents must not leak into the script.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  if (ec) Fail("cannot make the data folder " + dir.string() + ": " + ec.message());
  return dir;
}

// Numbers, or lists of numbers, compared by value; anything else as text.
bool ParseNumbers(const std::string& s, std::vector<double>* out) {
  std::istringstream in(s);
  std::string w;
  out->clear();
  while (in >> w) {
    double v;
    if (!script::ReadNumber(w, &v)) return false;
    out->push_back(v);
  }
  // Text without any words is not a list, so an empty string is compared as text.
  return !out->empty();
}

bool Compare(const std::string& actual, const std::string& op, const std::string& expected) {
  std::vector<double> a, e;
  // Both sides must be lists of the same length to count as numbers. "1.0" equals "1" by value,
  // but "1 2" against "1 2 3" falls back to text.
  bool numeric = ParseNumbers(actual, &a) && ParseNumbers(expected, &e) && a.size() == e.size();
  if (op == "==" || op == "!=") {
    bool eq = numeric ? a == e : actual == expected;
    return op == "==" ? eq : !eq;
  }
  // The tolerance is absolute and applies to each number: 0.33333 passes against 0.3333, and 1.501
  // fails against 1.5. Text must match exactly.
  if (op == "~=") {
    if (!numeric) return actual == expected;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i] - e[i]) > 1e-4) return false;
    return true;
  }
  // Order has no meaning for text or lists, so these operators stop the script instead of counting
  // as a failed expectation.
  if (!numeric || a.size() != 1)
    Fail("operator " + op + " compares single numbers; got \"" + actual + "\" and \"" + expected + "\"");
  if (op == "<") return a[0] < e[0];
  if (op == "<=") return a[0] <= e[0];
  if (op == ">") return a[0] > e[0];
  if (op == ">=") return a[0] >= e[0];
  Fail("unknown operator " + op + " (use == != < <= > >= ~=)");
}

// A countdown label's text as seconds: "[-]H:MM:SS" (the wheel's clock, hours of any number
// of digits) or "MMM SSS " (the reward box: minutes of any number of digits, a blank after
// each part optional at the end); minutes and seconds below 60 where hours or minutes lead.
bool ReadCountdown(const std::string& text, long long* seconds) {
  std::size_t i = 0;
  // Reads up to most digits at i and moves i past them, even when it returns false. It also
  // refuses when another digit follows, so "123" is not taken as a two-digit part with a rest.
  auto digits = [&](long long* v, std::size_t least, std::size_t most) {
    const std::size_t from = i;
    *v = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i - from < most) *v = *v * 10 + (text[i++] - '0');
    return i - from >= least && (i >= text.size() || text[i] < '0' || text[i] > '9');
  };
  long long h = 0, m = 0, s = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  const std::size_t start = i;
  // The colon decides between the two forms. "1:02:03" gives 3600 + 120 + 3 = 3723, and "-0:00:05"
  // gives -5. Twelve digits of hours still fit in a long long as seconds.
  if (digits(&h, 1, 12) && i < text.size() && text[i] == ':') {
    ++i;
    if (!digits(&m, 2, 2) || i >= text.size() || text[i++] != ':' || !digits(&s, 2, 2) || i != text.size())
      return false;
    if (m > 59 || s > 59) return false;
    *seconds = (negative ? -1 : 1) * (h * 3600 + m * 60 + s);
    return true;
  }
  // The attempt at the first form has moved i, so the second starts again from the saved position.
  i = start;
  // The letters M and S are literal here: "05M 30S " gives 5 * 60 + 30 = 330. This form takes no
  // minus sign and needs at least two digits of minutes.
  if (negative || !digits(&m, 2, 12) || i >= text.size() || text[i++] != 'M' || i >= text.size() || text[i++] != ' ' ||
      !digits(&s, 2, 2) || i >= text.size() || text[i++] != 'S')
    return false;
  if (i < text.size() && text[i] == ' ') ++i;
  if (i != text.size() || s > 59) return false;
  *seconds = m * 60 + s;
  return true;
}

// Uses up the name and its fixed number of arguments, and reports through used how many words that
// was. In "field Player Gun AmmoIn == 30" used is 4, so the caller finds the operator at index 4.
std::string Evaluate(ScenarioContext& ctx, const std::vector<std::string>& w, std::size_t* used) {
  if (w.empty()) Fail("missing expression");
  auto it = Expressions().find(w[0]);
  if (it == Expressions().end()) Fail("unknown expression " + w[0]);
  // The cast relies on every registration giving a count of zero or more.
  std::size_t n = static_cast<std::size_t>(it->second.argc);
  if (w.size() < 1 + n) Fail("expression " + w[0] + " takes " + std::to_string(n) + " argument(s)");
  *used = 1 + n;
  return it->second.fn(ctx, std::vector<std::string>(w.begin() + 1, w.begin() + 1 + static_cast<long>(n)));
}

// Puts exactly one space between words, whatever blanks the script line had. A start at or past
// the end gives an empty string.
std::string Join(const std::vector<std::string>& w, std::size_t from) {
  std::string s;
  for (std::size_t i = from; i < w.size(); ++i) {
    if (i > from) s += " ";
    s += w[i];
  }
  return s;
}

nlohmann::json Dump(ScenarioContext& ctx) {
  nlohmann::json j;
  j["scene"] = ctx.engine().activeScene().name;
  j["time"] = ctx.engine().time();
  j["timescale"] = ctx.engine().timeScale();
  // Values are stored as the text that Statics::Get gives, so numbers appear as strings.
  for (const auto& e : Statics::All()) {
    std::string v;
    Statics::Get(e.name, &v);
    j["statics"][e.name] = v;
  }
  // Set explicitly so that an empty store prints as {} and not as a missing key.
  j["prefs"] = nlohmann::json::object();
  for (const std::string& k : Prefs::Store().Keys()) {
    auto v = Prefs::Store().Peek(k);
    if (!v) continue;
    // Preferences keep their type in the output: an int is a JSON number, everything else a
    // string.
    if (auto* i = std::get_if<int>(&*v)) j["prefs"][k] = *i;
    else j["prefs"][k] = std::get<std::string>(*v);
  }
  // Also set in advance, so that a game with no objects prints [].
  j["objects"] = nlohmann::json::array();
  for (Object* o : ctx.engine().AllObjects(true)) {
    nlohmann::json jo;
    jo["path"] = o->path();
    jo["active"] = o->activeInHierarchy();
    jo["tag"] = o->tag();
    Vector3 p = o->transform().position();
    jo["position"] = {p.x, p.y, p.z};
    jo["components"] = nlohmann::json::array();
    for (auto& c : o->components()) {
      // A destroyed component can still be in the object's list; it is left out of the dump.
      if (c->destroyed()) continue;
      nlohmann::json jc;
      jc["type"] = c->classInfo().name;
      jc["enabled"] = c->enabled();
      jc["fields"] = nlohmann::json::object();
      // Fields use the same text form as the field expression, so a dumped value can be copied
      // into an expect.
      for (const FieldInfo* f : c->classInfo().AllFields()) jc["fields"][f->name] = FieldToText(*c, *f);
      jo["components"].push_back(jc);
    }
    j["objects"].push_back(jo);
  }
  return j;
}

// ---- built-ins ----
void RegisterBuiltins() {
  // The tables last for the whole process, so only the first script fills them. This happens after
  // static initialization, so a built-in replaces anything registered earlier under its name.
  static bool done = false;
  if (done) return;
  done = true;
  auto& C = Commands();
  C["seed"] = [](ScenarioContext&, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "seed N");
    // Replaces the seed of 0 that each script starts with.
    Random::Seed(script::Unsigned(a[0], "seed"));
  };
  C["frames"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "frames N");
    // Zero is allowed and runs nothing. The upper bound stops a mistyped count.
    ctx.RunFrames(static_cast<long>(script::Whole(a[0], "frames", 0, kMaxFrames)));
  };
  C["seconds"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "seconds S");
    ctx.RunSeconds(script::Number(a[0], "seconds", 0, kMaxSeconds));
  };
  C["pref"] = [](ScenarioContext&, const std::vector<std::string>& a) {
    if (a.size() == 3 && a[0] == "set-int") Prefs::SetInt(a[1], script::Int(a[2], "pref set-int"));
    else if (a.size() == 3 && a[0] == "set-string") Prefs::SetString(a[1], a[2]);
    else if (a.size() == 2 && a[0] == "delete") Prefs::DeleteKey(a[1]);
    else Fail("usage: pref set-int KEY N | pref set-string KEY TEXT | pref delete KEY");
  };
  C["static"] = [](ScenarioContext&, const std::vector<std::string>& a) {
    if (a.size() != 3 || a[0] != "set") Fail("usage: static set NAME VALUE");
    // Numbers for float and double statics are checked for being finite first. An unknown name
    // skips this step and is reported by Statics::Set.
    if (const Statics::Entry* e = Statics::Find(a[1])) {
      std::string what = "static " + e->name;
      if (std::holds_alternative<float>(e->initial)) script::Float(a[2], what.c_str());
      if (std::holds_alternative<double>(e->initial))
        script::Number(a[2], what.c_str(), -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
    }
    std::string err;
    if (!Statics::Set(a[1], a[2], &err)) Fail(err);
  };
  C["load"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "load SCENE");
    if (!ctx.engine().LoadSceneNow(a[0])) Fail("cannot load scene " + a[0] + ": " + ctx.engine().lastLoadError());
  };
  // The scene is registered under the file's name without folder or extension, so
  // "levels/arena.json" becomes the scene "arena", and later load commands can use that name.
  C["load-file"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "load-file PATH");
    std::filesystem::path p = ctx.ScriptFile(a[0], "load-file");
    std::string name = p.stem().string();
    RegisterSceneFile(ctx.engine(), name, p.string());
    if (!ctx.engine().LoadSceneNow(name)) Fail("cannot load " + a[0] + ": " + ctx.engine().lastLoadError());
  };
  // Only registers the file under the given name; nothing is loaded until a load names it.
  C["scene-file"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 2, "scene-file NAME PATH");
    std::filesystem::path p = ctx.ScriptFile(a[1], "scene-file");
    RegisterSceneFile(ctx.engine(), a[0], p.string());
  };
  C["asset-file"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 3, "asset-file KIND NAME PATH");
    auto it = AssetKinds().find(a[0]);
    if (it == AssetKinds().end()) {
      std::string kinds;
      // Lists the registered kinds for the error message, in the map's alphabetical order.
      for (const auto& [kind, load] : AssetKinds()) kinds += (kinds.empty() ? "" : ", ") + kind;
      Fail("asset-file: unknown kind " + a[0] + " (" + kinds + ")");
    }
    if (a[1].empty()) Fail("asset-file: the asset needs a name");
    // The path is resolved and checked before the loader runs, so a loader gets the path of
    // something that exists and is not a folder.
    it->second(ctx, a[1], ctx.ScriptFile(a[2], "asset-file"));
  };
  C["press"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "press PATH");
    Object* o = ctx.Resolve(a[0]);
    auto* widgets = ctx.engine().GetService<WidgetService>();
    std::string why;
    if (!widgets || !widgets->QueuePress(o, &why)) Fail("cannot press " + a[0] + ": " + why);
    ctx.RunFrames(1);  // the touch reaches the button in the next frame's input step
  };
  // Calls a handler through the reflection, at once and without running a frame.
  C["call"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    if (a.size() != 3 && a.size() != 4) Fail("usage: call PATH COMPONENT METHOD [ARG]");
    Component* c = FindComponent(ctx.Resolve(a[0]), a[1]);
    const HandlerInfo* h = c->classInfo().FindHandler(a[2]);
    if (!h) Fail(a[1] + " has no handler " + a[2]);
    HandlerArg arg;
    std::string err;
    // Both directions are checked: an argument the handler doesn't take is an error, just like a
    // missing one.
    if (h->arg == ArgKind::None && a.size() == 4) Fail(a[2] + " takes no argument");
    if (h->arg != ArgKind::None && a.size() != 4) Fail(a[2] + " takes a " + ArgKindName(h->arg) + " argument");
    // Checked here first so that only a finite number within the float range reaches the handler.
    if (h->arg == ArgKind::Float) script::Float(a[3], a[2].c_str());
    if (!ParseHandlerArg(h->arg, a.size() == 4 ? a[3] : "", &arg, &err)) Fail(err);
    CallHandler(*c, *h, arg);
  };
  C["set"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 4, "set PATH COMPONENT FIELD VALUE");
    Component* c = FindComponent(ctx.Resolve(a[0]), a[1]);
    const FieldInfo* f = FindField(c, a[2]);
    // Must come before FieldFromText, which would write the value into the component.
    CheckFieldText(f->type, a[3], "field " + f->name);
    std::string err;
    if (!FieldFromText(*c, *f, a[3], &err)) Fail(err);
  };
  C["set-active"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 2, "set-active PATH true|false");
    // Only the two exact words are taken, so "1" or "True" can't silently mean false.
    if (a[1] != "true" && a[1] != "false") Fail("set-active takes true or false");
    ctx.Resolve(a[0])->SetActive(a[1] == "true");
  };
  C["dump"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 0, "dump");
    // Keys and values are the game's bytes, not always UTF-8: such bytes print as U+FFFD
    // rather than aborting the dump.
    std::printf("%s\n", Dump(ctx).dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  };

  auto& E = Expressions();
  // Adds to the same table as RegisterScenarioExpression. The captured reference is to a static,
  // so it remains valid.
  auto expr = [&E](const char* name, int argc, ScenarioExpression fn) { E[name] = {argc, std::move(fn)}; };
  expr("static", 1, [](ScenarioContext&, const std::vector<std::string>& a) {
    std::string v;
    if (!Statics::Get(a[0], &v)) Fail("no static named " + a[0]);
    return v;
  });
  expr("pref-int", 1,
       [](ScenarioContext&, const std::vector<std::string>& a) { return std::to_string(Prefs::GetInt(a[0])); });
  expr("pref-string", 1, [](ScenarioContext&, const std::vector<std::string>& a) { return Prefs::GetString(a[0]); });
  expr("pref-exists", 1, [](ScenarioContext&, const std::vector<std::string>& a) {
    return std::string(Prefs::HasKey(a[0]) ? "true" : "false");
  });
  // Gives the field's text form, which expect compares by value when it reads as numbers.
  expr("field", 3, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    Component* c = FindComponent(ctx.Resolve(a[0]), a[1]);
    return FieldToText(*c, *FindField(c, a[2]));
  });
  expr("active", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return std::string(ctx.Resolve(a[0])->activeInHierarchy() ? "true" : "false");
  });
  expr("text", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    Text* t = FindText(*ctx.Resolve(a[0]));
    if (!t) Fail("no text label on " + a[0]);
    return t->text;
  });
  // Turns a label into whole seconds so that scripts can use < and >, which refuse a text like
  // "0:01:30". That label gives 90.
  expr("countdown", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    Text* t = FindText(*ctx.Resolve(a[0]));
    if (!t) Fail("no text label on " + a[0]);
    long long seconds = 0;
    if (!ReadCountdown(t->text, &seconds))
      Fail("countdown: the text \"" + t->text + "\" of " + a[0] + " is no duration ([-]H:MM:SS or MM SS)");
    return std::to_string(seconds);
  });
  expr("tag", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) { return ctx.Resolve(a[0])->tag(); });
  expr("position", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return Vec(ctx.Resolve(a[0])->transform().position());
  });
  expr("rotation", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return Vec(ctx.Resolve(a[0])->transform().eulerAngles());
  });
  // This is the local scale, relative to the parent, unlike position and rotation, which are not
  // read through a local accessor.
  expr("scale", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return Vec(ctx.Resolve(a[0])->transform().localScale());
  });
  expr("timescale", 0,
       [](ScenarioContext& ctx, const std::vector<std::string>&) { return NumberText(ctx.engine().timeScale()); });
  expr("time", 0,
       [](ScenarioContext& ctx, const std::vector<std::string>&) { return NumberText(ctx.engine().time()); });
  expr("scene", 0,
       [](ScenarioContext& ctx, const std::vector<std::string>&) { return ctx.engine().activeScene().name; });
  // The log is cleared when a script starts but not by restart, so the count covers the whole
  // script so far.
  expr("log-count", 1,
       [](ScenarioContext&, const std::vector<std::string>& a) { return std::to_string(Log::Count(a[0])); });
}

}  // namespace

// A second registration under the same name replaces the first without an error. The words expect,
// print, data-dir, restart and fps are handled by RunText before this table is searched.
void RegisterScenarioCommand(const std::string& name, ScenarioCommand fn) { Commands()[name] = std::move(fn); }
void RegisterScenarioAssetKind(const std::string& kind, ScenarioAssetLoader load) {
  AssetKinds()[kind] = std::move(load);
}
// argc is the exact number of words that fn will receive, so fn may index them without a check.
void RegisterScenarioExpression(const std::string& name, int argc, ScenarioExpression fn) {
  Expressions()[name] = {argc, std::move(fn)};
}

void ScenarioContext::RunFrames(long n) {
  // The frame time is read again for each frame. A count of zero or less runs nothing.
  for (long i = 0; i < n; ++i) engine().Frame(frameTime());
}

void ScenarioContext::RunSeconds(double seconds) {
  // The step is capped at the engine's longest frame, so a low frame rate runs more frames instead
  // of falling short. At 60 frames a second, 2 seconds are 120 frames, and 0.005 seconds round to
  // none.
  RunFrames(std::lround(seconds / std::min(frameTime(), Engine::kMaxFrameTime)));
}

// Never returns null: a missing or ambiguous object ends the script. The pointer is meant for use
// within one command, since running frames may destroy the object.
Object* ScenarioContext::Resolve(const std::string& path) {
  Engine& e = engine();
  CheckObjectPath(path);
  // A slash means a full path, which goes to the engine. A bare name is searched for among all the
  // objects below.
  if (path.find('/') != std::string::npos) {
    if (Object* o = e.FindPath(path)) return o;
    Fail("no object at " + path);
  }
  Object* found = nullptr;
  for (Object* o : e.AllObjects(true)) {
    if (o->name() != path) continue;
    // The loop goes on after the first match to find duplicates, because the choice between two
    // equal names would depend on their order.
    if (found) Fail("several objects are named " + path + "; give a path");
    found = o;
  }
  if (!found) Fail("no object named " + path);
  return found;
}

// Relative paths start at the script's folder and not at the working directory, so a script runs
// the same from anywhere.
std::filesystem::path ScenarioContext::ScriptPath(const std::string& relative) const {
  std::filesystem::path p(relative);
  return p.is_absolute() ? p : scriptDir_ / p;
}

// The path must exist and not be a folder. Errors quote it as the script wrote it, not as the
// joined path.
std::filesystem::path ScenarioContext::ScriptFile(const std::string& relative, const std::string& what) const {
  if (!relative.empty() && relative.back() == '/') Fail(what + ": " + relative + " ends with /: a folder, not a file");
  std::filesystem::path p = ScriptPath(relative);
  std::error_code ec;
  // With an error code, status doesn't throw for a missing file; it reports "not found", which the
  // exists test below catches.
  auto status = std::filesystem::status(p, ec);
  if (std::filesystem::is_directory(status)) Fail(what + ": " + relative + " is a folder, not a file");
  if (!std::filesystem::exists(status)) Fail(what + ": no file " + relative);
  return p;
}

void ScenarioContext::AddAsset(std::unique_ptr<Asset> asset) {
  // Objects already loaded may point to the asset of this type and name, so replacing it is
  // refused while there are any. A new name is accepted at any time.
  if (engine().FindAsset(asset->typeName(), asset->name()) && !engine().AllObjects(true).empty())
    Fail(std::string("asset-file: the loaded scenes may hold the ") + asset->typeName() + " " + asset->name() +
         " already; give asset-file before loading a scene");
  engine().AddAsset(std::move(asset));
}

// An empty result means either a blank line or an error, so the caller must look at error before
// it treats the line as blank.
std::vector<std::string> SplitScenarioLine(const std::string& line, std::string* error) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    // Only a # at the start of a word opens a comment; "a#b" stays one word.
    if (line[i] == '#') break;  // a comment runs to the end of the line
    std::string word;
    // A quote counts only at the start of a word. It allows blanks, a leading # and, as "", an
    // empty word.
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        // The next character is taken together with the backslash, so an escaped quote doesn't end
        // the word.
        if (ch == '\\' && i < line.size()) {
          // \n is a line break, \\ a backslash, \" a quote (any other character stands for itself).
          const char next = line[i++];
          word += next == 'n' ? '\n' : next;
        } else if (ch == '"') {
          closed = true;
          break;
        } else word += ch;
      }
      // The words read so far are dropped, so half a line is never run.
      if (!closed) {
        if (error) *error = "unclosed quote";
        return {};
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    out.push_back(word);
  }
  return out;
}

ScenarioRunner::Result ScenarioRunner::RunFile(const std::filesystem::path& script) {
  std::error_code ec;
  if (std::filesystem::is_directory(script, ec)) {  // a folder opens as an empty script, which would pass
    std::printf("%s: is a folder, not a script\n", script.string().c_str());
    return kError;
  }
  // Binary mode leaves line ends alone; RunText removes the carriage returns itself.
  std::ifstream in(script, std::ios::binary);
  if (!in) {
    std::printf("%s: cannot read the script\n", script.string().c_str());
    return kError;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The script's own folder becomes the base for the relative paths in it.
  return RunText(ss.str(), script.string(), script.parent_path());
}

ScenarioRunner::Result ScenarioRunner::RunText(const std::string& text, const std::string& name,
                                               const std::filesystem::path& dir) {
  RegisterBuiltins();
  // A fresh process state: statics at their start values, seed 0, 60 fps, an empty store.
  Statics::ResetAll();
  // The generator belongs to the process, so without this a script's random numbers would depend
  // on the scripts run before it.
  Random::Seed(0);
  Log::Clear();
  // Declared outside the try block so that cleanup can still reach the host and the data folder
  // after an error.
  ScenarioContext ctx;
  ctx.scriptDir_ = dir;
  Result result = kPassed;
  int lineNo = 0;
  // The hook runs only after the host is stored in the context, so it can use the engine.
  auto StartHost = [this](ScenarioContext& c, const std::filesystem::path& d) {
    HostOptions o;
    o.dataDir = d;
    c.host_ = std::make_unique<GameHost>(o);
    if (hooks_.hostStarted) hooks_.hostStarted(c);
  };
  // The order matters: the game quits first, then the hook runs while the host still exists, and
  // screenshot is cleared before the host is destroyed. With no host, as when the data folder
  // couldn't be made, it does nothing.
  auto EndHost = [this](ScenarioContext& c) {
    if (!c.host_) return;
    c.host_->Quit();
    if (hooks_.hostEnding) hooks_.hostEnding(c);
    c.screenshot = nullptr;
    c.host_.reset();
  };
  auto cleanup = [&] {
    EndHost(ctx);
    // Only folders made by FreshDataDir are deleted. One that the script named with data-dir
    // stays, with its contents.
    if (ctx.ownsDataDir_) {
      std::error_code ec;
      std::filesystem::remove_all(ctx.dataDir_, ec);
    }
  };
  auto error = [&](const char* what) {
    if (lineNo == 0) std::printf("%s: error: %s\n", name.c_str(), Printable(what).c_str());
    else std::printf("%s:%d: error: %s\n", name.c_str(), lineNo, Printable(what).c_str());
    result = kError;
  };
  try {
    ctx.dataDir_ = FreshDataDir();
    ctx.ownsDataDir_ = true;
    StartHost(ctx, ctx.dataDir_);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNo;
      if (!line.empty() && line.back() == '\r') line.pop_back();  // CRLF line ends read as LF ones
      std::string err;
      std::vector<std::string> w = SplitScenarioLine(line, &err);
      // Tested before the blank-line case, because a line with an unclosed quote also comes back
      // without words.
      if (!err.empty()) Fail(err);
      if (w.empty()) continue;
      const std::string& cmd = w[0];
      std::vector<std::string> args(w.begin() + 1, w.end());
      // Both evaluate an expression in the same way; print then shows the value, and expect
      // compares it.
      if (cmd == "expect" || cmd == "print") {
        std::size_t used = 0;
        std::string actual = Evaluate(ctx, args, &used);
        if (cmd == "print") {
          // An expression stops at its own argument count, so leftover words would otherwise be
          // ignored.
          if (used != args.size()) Fail("print takes one expression");
          std::printf("%s:%d: %s = %s\n", name.c_str(), lineNo, Printable(Join(args, 0)).c_str(),
                      Printable(actual).c_str());
          continue;
        }
        if (args.size() < used + 1) Fail("usage: expect EXPR OP VALUE");
        std::string op = args[used];
        // All the words after the operator form the value, so "expect position Player == 1 2 3"
        // needs no quotes. Text with several blanks in a row does, since Join would shrink them.
        std::string expected = Join(args, used + 1);
        if (!Compare(actual, op, expected)) {
          std::vector<std::string> exprWords(args.begin(), args.begin() + static_cast<long>(used));
          std::printf("%s:%d: expect %s %s %s failed\n  expected: %s\n  actual:   %s\n", name.c_str(), lineNo,
                      Printable(Join(exprWords, 0)).c_str(), Printable(op).c_str(), Printable(expected).c_str(),
                      Printable(expected).c_str(), Printable(actual).c_str());
          // A false expectation gives kFailed, apart from kError for a script that couldn't be
          // run. It ends the script, because later lines may build on it.
          result = kFailed;
          break;
        }
      } else if (cmd == "data-dir") {
        NeedArgs(args, 1, "data-dir fresh|PATH");
        // The host must end before its folder is deleted, since quitting may still write there.
        EndHost(ctx);
        if (ctx.ownsDataDir_) {
          std::error_code ec;
          std::filesystem::remove_all(ctx.dataDir_, ec);
        }
        // Cleared before the new path is set. If it stayed true for a folder named by the script,
        // cleanup would delete that folder.
        ctx.ownsDataDir_ = false;
        if (args[0] == "fresh") {
          ctx.dataDir_ = FreshDataDir();
          ctx.ownsDataDir_ = true;
        } else {
          ctx.dataDir_ = ctx.ScriptPath(args[0]);
        }
        StartHost(ctx, ctx.dataDir_);
      } else if (cmd == "restart") {
        NeedArgs(args, 0, "restart");
        EndHost(ctx);
        // Done between the two hosts: whatever the old one set while quitting is dropped, and the
        // new one starts from the initial values. The data folder, frame rate, log and random
        // state carry over.
        Statics::ResetAll();
        StartHost(ctx, ctx.dataDir_);
      } else if (cmd == "fps") {
        NeedArgs(args, 1, "fps N");
        // Takes effect from the next frame that is run, and survives restart and data-dir.
        ctx.fps_ = static_cast<int>(script::Whole(args[0], "fps", 1, 1000));
      } else {
        // Looked up last, so a registered command can't replace one handled above.
        auto it = Commands().find(cmd);
        if (it == Commands().end()) Fail("unknown command " + cmd);
        it->second(ctx, args);
      }
    }
  } catch (const ScenarioError& e) {
    error(e.what());
  } catch (const std::exception& e) {
    // A fault of the runner or the game, reported as a script error rather than ending the
    // run of every script.
    error((std::string("unexpected failure: ") + e.what()).c_str());
  }
  // Reached after a pass, a failed expectation and a caught error alike, so the host is always
  // ended before the next script starts.
  cleanup();
  return result;
}

}  // namespace rt
