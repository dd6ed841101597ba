// The scenario runner: script parsing, the fresh process state of each script, the built-in
// commands and expressions, and the comparison of `expect`.
#include "platform/scenario/scenario.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/statics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/ui/widgets.h"

namespace rt {
namespace {

struct ExprEntry {
  int argc;
  ScenarioExpression fn;
};
std::map<std::string, ScenarioCommand>& Commands() {
  static std::map<std::string, ScenarioCommand> m;
  return m;
}
std::map<std::string, ExprEntry>& Expressions() {
  static std::map<std::string, ExprEntry> m;
  return m;
}

[[noreturn]] void Fail(const std::string& why) { throw ScenarioError(why); }

void NeedArgs(const std::vector<std::string>& a, std::size_t n, const char* usage) {
  if (a.size() != n) Fail(std::string("usage: ") + usage);
}

long ParseLong(const std::string& s, const char* what) {
  long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) Fail(std::string(what) + ": not a whole number: \"" + s + "\"");
  return v;
}

double ParseNumber(const std::string& s, bool* ok) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  *ok = !s.empty() && end == s.c_str() + s.size();
  return v;
}

std::string Num(double v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Num(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
std::string Vec(Vector3 v) { return Num(v.x) + " " + Num(v.y) + " " + Num(v.z); }

Component* FindComponent(Object* o, const std::string& cls) {
  Component* c = o->GetComponent(cls);
  if (!c) Fail("no component " + cls + " on " + o->path());
  return c;
}

const FieldInfo* FindField(Component* c, const std::string& field) {
  const FieldInfo* f = c->classInfo().FindField(field);
  if (!f) Fail(c->classInfo().name + " has no field " + field);
  return f;
}

std::filesystem::path FreshDataDir() {
  static int n = 0;
  auto dir = std::filesystem::temp_directory_path() /
             ("dinoscope-scenario-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

// Numbers, or lists of numbers, compared by value; anything else as text.
bool ParseNumbers(const std::string& s, std::vector<double>* out) {
  std::istringstream in(s);
  std::string w;
  out->clear();
  while (in >> w) {
    bool ok;
    double v = ParseNumber(w, &ok);
    if (!ok) return false;
    out->push_back(v);
  }
  return !out->empty();
}

bool Compare(const std::string& actual, const std::string& op, const std::string& expected) {
  std::vector<double> a, e;
  bool numeric = ParseNumbers(actual, &a) && ParseNumbers(expected, &e) && a.size() == e.size();
  if (op == "==" || op == "!=") {
    bool eq = numeric ? a == e : actual == expected;
    return op == "==" ? eq : !eq;
  }
  if (op == "~=") {
    if (!numeric) return actual == expected;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i] - e[i]) > 1e-4) return false;
    return true;
  }
  if (!numeric || a.size() != 1) Fail("operator " + op + " compares single numbers; got \"" + actual + "\" and \"" + expected + "\"");
  if (op == "<") return a[0] < e[0];
  if (op == "<=") return a[0] <= e[0];
  if (op == ">") return a[0] > e[0];
  if (op == ">=") return a[0] >= e[0];
  Fail("unknown operator " + op + " (use == != < <= > >= ~=)");
}

std::string Evaluate(ScenarioContext& ctx, const std::vector<std::string>& w, std::size_t* used) {
  if (w.empty()) Fail("missing expression");
  auto it = Expressions().find(w[0]);
  if (it == Expressions().end()) Fail("unknown expression " + w[0]);
  std::size_t n = static_cast<std::size_t>(it->second.argc);
  if (w.size() < 1 + n) Fail("expression " + w[0] + " takes " + std::to_string(n) + " argument(s)");
  *used = 1 + n;
  return it->second.fn(ctx, std::vector<std::string>(w.begin() + 1, w.begin() + 1 + static_cast<long>(n)));
}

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
  for (const auto& e : Statics::All()) {
    std::string v;
    Statics::Get(e.name, &v);
    j["statics"][e.name] = v;
  }
  j["prefs"] = nlohmann::json::object();
  for (const std::string& k : Prefs::Store().Keys()) {
    auto v = Prefs::Store().Peek(k);
    if (!v) continue;
    if (auto* i = std::get_if<int>(&*v)) j["prefs"][k] = *i;
    else j["prefs"][k] = std::get<std::string>(*v);
  }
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
      if (c->destroyed()) continue;
      nlohmann::json jc;
      jc["type"] = c->classInfo().name;
      jc["enabled"] = c->enabled();
      jc["fields"] = nlohmann::json::object();
      for (const FieldInfo* f : c->classInfo().AllFields()) jc["fields"][f->name] = FieldToText(*c, *f);
      jo["components"].push_back(jc);
    }
    j["objects"].push_back(jo);
  }
  return j;
}


// ---- built-ins ----
void RegisterBuiltins() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& C = Commands();
  C["seed"] = [](ScenarioContext&, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "seed N");
    Random::Seed(static_cast<std::uint64_t>(ParseLong(a[0], "seed")));
  };
  C["frames"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "frames N");
    long n = ParseLong(a[0], "frames");
    if (n < 0) Fail("frames: a count of at least 0");
    ctx.RunFrames(n);
  };
  C["seconds"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "seconds S");
    bool ok;
    double s = ParseNumber(a[0], &ok);
    if (!ok || s < 0) Fail("seconds: a number of at least 0");
    ctx.RunFrames(std::lround(s / ctx.frameTime()));
  };
  C["pref"] = [](ScenarioContext&, const std::vector<std::string>& a) {
    if (a.size() == 3 && a[0] == "set-int") Prefs::SetInt(a[1], static_cast<int>(ParseLong(a[2], "pref set-int")));
    else if (a.size() == 3 && a[0] == "set-string") Prefs::SetString(a[1], a[2]);
    else if (a.size() == 2 && a[0] == "delete") Prefs::DeleteKey(a[1]);
    else Fail("usage: pref set-int KEY N | pref set-string KEY TEXT | pref delete KEY");
  };
  C["static"] = [](ScenarioContext&, const std::vector<std::string>& a) {
    if (a.size() != 3 || a[0] != "set") Fail("usage: static set NAME VALUE");
    std::string err;
    if (!Statics::Set(a[1], a[2], &err)) Fail(err);
  };
  C["load"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "load SCENE");
    if (!ctx.engine().LoadSceneNow(a[0])) Fail("cannot load scene " + a[0] + ": " + ctx.engine().lastLoadError());
  };
  C["load-file"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "load-file PATH");
    std::filesystem::path p = ctx.ScriptPath(a[0]);
    std::string name = p.stem().string();
    RegisterSceneFile(ctx.engine(), name, p.string());
    if (!ctx.engine().LoadSceneNow(name)) Fail("cannot load " + a[0] + ": " + ctx.engine().lastLoadError());
  };
  C["scene-file"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 2, "scene-file NAME PATH");
    std::filesystem::path p = ctx.ScriptPath(a[1]);
    if (!std::filesystem::exists(p)) Fail("no scene file " + a[1]);
    RegisterSceneFile(ctx.engine(), a[0], p.string());
  };
  C["press"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 1, "press PATH");
    Object* o = ctx.Resolve(a[0]);
    auto* widgets = ctx.engine().GetService<WidgetService>();
    std::string why;
    if (!widgets || !widgets->QueuePress(o, &why)) Fail("cannot press " + a[0] + ": " + why);
    ctx.RunFrames(1);  // the touch reaches the button in the next frame's input step
  };
  C["call"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    if (a.size() != 3 && a.size() != 4) Fail("usage: call PATH COMPONENT METHOD [ARG]");
    Component* c = FindComponent(ctx.Resolve(a[0]), a[1]);
    const HandlerInfo* h = c->classInfo().FindHandler(a[2]);
    if (!h) Fail(a[1] + " has no handler " + a[2]);
    HandlerArg arg;
    std::string err;
    if (h->arg == ArgKind::None && a.size() == 4) Fail(a[2] + " takes no argument");
    if (h->arg != ArgKind::None && a.size() != 4) Fail(a[2] + " takes a " + ArgKindName(h->arg) + " argument");
    if (!ParseHandlerArg(h->arg, a.size() == 4 ? a[3] : "", &arg, &err)) Fail(err);
    CallHandler(*c, *h, arg);
  };
  C["set"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 4, "set PATH COMPONENT FIELD VALUE");
    Component* c = FindComponent(ctx.Resolve(a[0]), a[1]);
    std::string err;
    if (!FieldFromText(*c, *FindField(c, a[2]), a[3], &err)) Fail(err);
  };
  C["set-active"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 2, "set-active PATH true|false");
    if (a[1] != "true" && a[1] != "false") Fail("set-active takes true or false");
    ctx.Resolve(a[0])->SetActive(a[1] == "true");
  };
  C["dump"] = [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 0, "dump");
    std::printf("%s\n", Dump(ctx).dump(2).c_str());
  };

  auto& E = Expressions();
  auto expr = [&E](const char* name, int argc, ScenarioExpression fn) { E[name] = {argc, std::move(fn)}; };
  expr("static", 1, [](ScenarioContext&, const std::vector<std::string>& a) {
    std::string v;
    if (!Statics::Get(a[0], &v)) Fail("no static named " + a[0]);
    return v;
  });
  expr("pref-int", 1, [](ScenarioContext&, const std::vector<std::string>& a) { return std::to_string(Prefs::GetInt(a[0])); });
  expr("pref-string", 1, [](ScenarioContext&, const std::vector<std::string>& a) { return Prefs::GetString(a[0]); });
  expr("pref-exists", 1, [](ScenarioContext&, const std::vector<std::string>& a) {
    return std::string(Prefs::HasKey(a[0]) ? "true" : "false");
  });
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
  expr("tag", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) { return ctx.Resolve(a[0])->tag(); });
  expr("position", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return Vec(ctx.Resolve(a[0])->transform().position());
  });
  expr("rotation", 1, [](ScenarioContext& ctx, const std::vector<std::string>& a) {
    return Vec(ctx.Resolve(a[0])->transform().eulerAngles());
  });
  expr("timescale", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) { return Num(ctx.engine().timeScale()); });
  expr("time", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) { return Num(ctx.engine().time()); });
  expr("scene", 0, [](ScenarioContext& ctx, const std::vector<std::string>&) { return ctx.engine().activeScene().name; });
  expr("log-count", 1, [](ScenarioContext&, const std::vector<std::string>& a) { return std::to_string(Log::Count(a[0])); });
}

}  // namespace

void RegisterScenarioCommand(const std::string& name, ScenarioCommand fn) { Commands()[name] = std::move(fn); }
void RegisterScenarioExpression(const std::string& name, int argc, ScenarioExpression fn) {
  Expressions()[name] = {argc, std::move(fn)};
}

void ScenarioContext::RunFrames(long n) {
  for (long i = 0; i < n; ++i) engine().Frame(frameTime());
}

Object* ScenarioContext::Resolve(const std::string& path) {
  Engine& e = engine();
  if (path.find('/') != std::string::npos) {
    if (Object* o = e.FindPath(path)) return o;
    Fail("no object at " + path);
  }
  Object* found = nullptr;
  for (Object* o : e.AllObjects(true)) {
    if (o->name() != path) continue;
    if (found) Fail("several objects are named " + path + "; give a path");
    found = o;
  }
  if (!found) Fail("no object named " + path);
  return found;
}

std::filesystem::path ScenarioContext::ScriptPath(const std::string& relative) const {
  std::filesystem::path p(relative);
  return p.is_absolute() ? p : scriptDir_ / p;
}

std::vector<std::string> SplitScenarioLine(const std::string& line, std::string* error) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '#') break;  // a comment runs to the end of the line
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char ch = line[i++];
        if (ch == '\\' && i < line.size()) word += line[i++];
        else if (ch == '"') {
          closed = true;
          break;
        } else word += ch;
      }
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
  std::ifstream in(script);
  if (!in) {
    std::printf("%s: cannot read the script\n", script.string().c_str());
    return kError;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return RunText(ss.str(), script.string(), script.parent_path());
}

ScenarioRunner::Result ScenarioRunner::RunText(const std::string& text, const std::string& name,
                                               const std::filesystem::path& dir) {
  RegisterBuiltins();
  // A fresh process state: statics at their start values, seed 0, 60 fps, an empty store.
  Statics::ResetAll();
  Random::Seed(0);
  Log::Clear();
  ScenarioContext ctx;
  ctx.scriptDir_ = dir;
  ctx.dataDir_ = FreshDataDir();
  ctx.ownsDataDir_ = true;
  Result result = kPassed;
  int lineNo = 0;
  auto StartHost = [](ScenarioContext& c, const std::filesystem::path& d) {
    HostOptions o;
    o.dataDir = d;
    c.host_ = std::make_unique<GameHost>(o);
  };
  auto cleanup = [&] {
    if (ctx.host_) ctx.host_->Quit();
    ctx.host_.reset();
    if (ctx.ownsDataDir_) {
      std::error_code ec;
      std::filesystem::remove_all(ctx.dataDir_, ec);
    }
  };
  try {
    StartHost(ctx, ctx.dataDir_);
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
      ++lineNo;
      std::string err;
      std::vector<std::string> w = SplitScenarioLine(line, &err);
      if (!err.empty()) Fail(err);
      if (w.empty()) continue;
      const std::string& cmd = w[0];
      std::vector<std::string> args(w.begin() + 1, w.end());
      if (cmd == "expect" || cmd == "print") {
        std::size_t used = 0;
        std::string actual = Evaluate(ctx, args, &used);
        if (cmd == "print") {
          if (used != args.size()) Fail("print takes one expression");
          std::printf("%s:%d: %s = %s\n", name.c_str(), lineNo, Join(args, 0).c_str(), actual.c_str());
          continue;
        }
        if (args.size() < used + 1) Fail("usage: expect EXPR OP VALUE");
        std::string op = args[used];
        std::string expected = Join(args, used + 1);
        if (!Compare(actual, op, expected)) {
          std::vector<std::string> exprWords(args.begin(), args.begin() + static_cast<long>(used));
          std::printf("%s:%d: expect %s %s %s failed\n  expected: %s\n  actual:   %s\n", name.c_str(), lineNo,
                      Join(exprWords, 0).c_str(), op.c_str(), expected.c_str(), expected.c_str(), actual.c_str());
          result = kFailed;
          break;
        }
      } else if (cmd == "data-dir") {
        NeedArgs(args, 1, "data-dir fresh|PATH");
        ctx.host_->Quit();
        ctx.host_.reset();
        if (ctx.ownsDataDir_) {
          std::error_code ec;
          std::filesystem::remove_all(ctx.dataDir_, ec);
        }
        if (args[0] == "fresh") {
          ctx.dataDir_ = FreshDataDir();
          ctx.ownsDataDir_ = true;
        } else {
          ctx.dataDir_ = ctx.ScriptPath(args[0]);
          ctx.ownsDataDir_ = false;
        }
        StartHost(ctx, ctx.dataDir_);
      } else if (cmd == "restart") {
        NeedArgs(args, 0, "restart");
        ctx.host_->Quit();
        ctx.host_.reset();
        Statics::ResetAll();
        StartHost(ctx, ctx.dataDir_);
      } else if (cmd == "fps") {
        NeedArgs(args, 1, "fps N");
        long f = ParseLong(args[0], "fps");
        if (f < 1 || f > 1000) Fail("fps: from 1 to 1000");
        ctx.fps_ = static_cast<int>(f);
      } else {
        auto it = Commands().find(cmd);
        if (it == Commands().end()) Fail("unknown command " + cmd);
        it->second(ctx, args);
      }
    }
  } catch (const ScenarioError& e) {
    std::printf("%s:%d: error: %s\n", name.c_str(), lineNo, e.what());
    result = kError;
  }
  cleanup();
  return result;
}

}  // namespace rt
