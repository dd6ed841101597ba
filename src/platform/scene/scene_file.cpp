// Scene files: a file read and checked into a plan (the reader, detail/scene_reader.h), the
// objects built from the plan, and scenes registered by file.
#include "platform/scene/scene_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/scene/detail/scene_reader.h"
#include "platform/scene/json_tree.h"

namespace rt {

// The source's plan is the reader's.
struct JsonSceneSource::Plan : scenefile::Plan {};

// With `fromFile` set, text_ holds the file's path instead of its contents, and Prepare reads that
// path anew each time it runs; otherwise text_ is the JSON itself.
JsonSceneSource::JsonSceneSource(Engine& engine, std::string displayName, std::string text, bool fromFile)
    : engine_(&engine), name_(std::move(displayName)), text_(std::move(text)), fromFile_(fromFile) {}
// The moves and the destructor are defaulted here and not in the header because unique_ptr<Plan>
// needs the complete Plan to delete it, which the header only declares.
JsonSceneSource::JsonSceneSource(JsonSceneSource&&) noexcept = default;
JsonSceneSource& JsonSceneSource::operator=(JsonSceneSource&&) noexcept = default;
JsonSceneSource::~JsonSceneSource() = default;

JsonSceneSource JsonSceneSource::FromFile(Engine& engine, std::string path) {
  std::string name = path;
  return JsonSceneSource(engine, std::move(name), std::move(path), true);
}

JsonSceneSource JsonSceneSource::FromText(Engine& engine, std::string text, std::string displayName) {
  return JsonSceneSource(engine, std::move(displayName), std::move(text), false);
}

std::size_t JsonSceneSource::objectCount() const { return plan_ ? plan_->objects.size() : 0; }

// Works on a local plan and hands it to plan_ only at the very end. An earlier plan is dropped
// first, so each return with a message leaves objectCount() at 0 and Build with nothing to create.
std::string JsonSceneSource::Prepare() {
  plan_.reset();
  auto plan = std::make_unique<Plan>();
  {
    std::string fileText;
    const std::string* text = &text_;
    if (fromFile_) {
      if (!CanOpenFile(text_)) return name_ + ": cannot read the scene file (no such file)";
      std::string error;
      if (!scenejson::ReadFile(text_, fileText, &error)) return error;  // names the file; tells its size when too large
      text = &fileText;
    }
    // Checked before parsing, and for text handed to FromText as much as for a file.
    if (text->size() > scenejson::kMaxFileBytes)
      return name_ + ": the scene is " + std::to_string(text->size()) + " bytes, larger than the limit of " +
             std::to_string(scenejson::kMaxFileBytes) + " bytes";
    scenejson::ParseResult parsed = scenejson::Parse(*text, plan->doc, scenefile::kMaxJsonDepth);
    if (!parsed.ok) {
      // Byte 0 means the parser gave no position. It has to be caught here, because the step back
      // by one below would go under zero.
      if (parsed.errorByte == 0) return name_ + ": (document): " + parsed.error;
      // The parser counts the bytes read up to the fault.
      auto [line, col] = scenejson::LineColumn(*text, parsed.errorByte - 1);
      return name_ + ": line " + std::to_string(line) + ", column " + std::to_string(col) +
             ": invalid JSON: " + parsed.error;
    }
  }  // the file's text is no longer needed
  // ReadPlan reports a bad scene by throwing a Refusal, which becomes the returned message here.
  // Side files are looked up from the folder part of name_, so for FromText the display name
  // decides that folder.
  try {
    scenefile::ReadPlan(*engine_, *plan, std::filesystem::path(name_).parent_path());
  } catch (const scenefile::Refusal& r) {
    return name_ + ": " + (r.where.empty() ? std::string("(document)") : r.where) + ": " + r.what;
  } catch (const std::exception& e) {
    return name_ + ": cannot read the scene: " + e.what();
  }
  plan_ = std::move(plan);
  return {};
}

void JsonSceneSource::Build(Engine& engine, Scene& /*scene*/) {
  if (!plan_) {
    Log::Error(name_ + ": scene built without a successful Prepare; nothing created");
    return;
  }
  auto& objects = plan_->objects;
  // built[i] is the object made from plan object i; parents and references in the plan are indices
  // into this list.
  std::vector<Object*> built(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const scenefile::PlanObject& p = objects[i];
    // The reader stores an object before its children, so p.parent is less than i and
    // built[p.parent] is already filled.
    Object* o = engine.CreateObject(std::string(p.name), p.parent < 0 ? nullptr : built[p.parent]);
    built[i] = o;
    o->SetTag(std::string(p.tag));
    o->transform().SetLocalPosition(p.position);
    o->transform().SetLocalRotation(p.rotation);
    o->transform().SetLocalScale(p.scale);
    if (!p.active) o->SetActive(false);
    // Plan order matters: WriteFields and component references find a component by its index in
    // the plan.
    for (const scenefile::PlanComponent& pc : p.components) {
      Component* c = o->AddComponent(*pc.cls);
      if (!pc.enabled) c->SetEnabled(false);
    }
  }
  // Fields last: references may point at objects further down the file. Values were checked
  // by Prepare and are converted from the document straight into the fields.
  scenefile::WriteFields(engine, *plan_, built, name_);
  // The reader refuses surviveLoads on child objects, so only roots get here.
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (objects[i].surviveLoads) engine.DontDestroyOnLoad(built[i]);
}

void RegisterSceneFile(Engine& engine, const std::string& sceneName, const std::string& path) {
  Engine* e = &engine;
  engine.RegisterScene(sceneName,
                       [e, path] { return std::make_unique<JsonSceneSource>(JsonSceneSource::FromFile(*e, path)); });
}

int RegisterAssetScenes(Engine& engine, const AssetReader& assets) {
  std::string error;
  const std::vector<std::string> files = assets.List("scenes", ".json", &error);
  if (!error.empty()) {
    Log::Error("no scenes: " + error);
    return 0;
  }
  for (const std::string& f : files) {
    // For "scenes/Level1.json" (18 characters, slash at 6) this takes 18 - 6 - 1 - 5 = 6
    // characters from position 7: "Level1". The 5 is the length of ".json".
    const std::string stem = f.substr(f.rfind('/') + 1, f.size() - f.rfind('/') - 1 - 5);  // "scenes/X.json" -> "X"
    RegisterSceneFile(engine, stem, assets.PathOf(f));
  }
  return static_cast<int>(files.size());
}

std::string ValidateSceneFile(Engine& engine, const std::string& path) {
  return JsonSceneSource::FromFile(engine, path).Prepare();
}

bool LoadSceneFileNow(Engine& engine, const std::string& path, std::string* error) {
  JsonSceneSource source = JsonSceneSource::FromFile(engine, path);
  bool ok = engine.LoadSceneNow(std::filesystem::path(path).stem().string(), source);
  if (error) *error = ok ? std::string() : engine.lastLoadError();
  return ok;
}

}  // namespace rt
