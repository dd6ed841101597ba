// Scene files (JSON, docs/scene-format.md): loading, checking and listing the component classes
// they may use. Nothing of the JSON library shows through this header.
#pragma once
#include <memory>
#include <string>

#include "platform/assets/asset_reader.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"

namespace rt {

class Engine;

// A scene built from a JSON scene file. Prepare reads, parses and checks the whole file into
// a plan without touching the engine's objects; Build creates the objects from that plan.
class JsonSceneSource : public SceneSource {
 public:
  // Reads `path` at each Prepare (messages name the file by `path` as given).
  static JsonSceneSource FromFile(Engine& engine, std::string path);
  // Uses `text` as the file's contents; messages name it `displayName`.
  static JsonSceneSource FromText(Engine& engine, std::string text, std::string displayName);

  JsonSceneSource(JsonSceneSource&&) noexcept;
  JsonSceneSource& operator=(JsonSceneSource&&) noexcept;
  ~JsonSceneSource() override;

  // "" when the file can be built, else one message: "<file>: <JSON path>: <what was expected>".
  std::string Prepare() override;
  // Creates the prepared objects into `scene`; does nothing unless Prepare succeeded.
  void Build(Engine& engine, Scene& scene) override;

  // Objects in the prepared plan (0 before a successful Prepare).
  std::size_t objectCount() const;

  struct Plan;

 private:
  JsonSceneSource(Engine& engine, std::string displayName, std::string text, bool fromFile);
  Engine* engine_;
  std::string name_;  // the file's path or display name
  std::string text_;  // the contents when given as text
  bool fromFile_;
  std::unique_ptr<Plan> plan_;
};

// Registers the file at `path` as the scene `sceneName` (read again at every load).
void RegisterSceneFile(Engine& engine, const std::string& sceneName, const std::string& path);
// Registers every scenes/*.json the assets' manifest lists under its file stem
// ("scenes/Level1.json" -> "Level1"), read through `assets` at every load. Returns how many were
// registered; assets without a manifest are logged as an error and give 0.
int RegisterAssetScenes(Engine& engine, const AssetReader& assets);
// Checks the file fully without building it: "" when valid, else the message.
std::string ValidateSceneFile(Engine& engine, const std::string& path);
// Loads the file at once as the active scene, named after its stem. False, with the message
// in `error` (when given), when it is refused; the old scene stays.
bool LoadSceneFileNow(Engine& engine, const std::string& path, std::string* error);
// Every registered component class as JSON: name, base, fields (with type, role, declaring
// class and default value) and handlers (argument kind, routine flag).
std::string ListComponentsJson();

}  // namespace rt
