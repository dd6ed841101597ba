// Scenes: named sets of root objects, and the sources they are built from.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {

class Object;
class Engine;

struct Scene {
  std::string name;
  int handle = 0;
  std::vector<Object*> roots;  // in file order
};

// Builds a scene's objects. Prepare reads and checks everything that can fail (a file, its
// fields, its references) before the old scene is unloaded; Build then cannot fail.
class SceneSource {
 public:
  virtual ~SceneSource() = default;
  // Returns an empty string when the scene can be built, else the reason it cannot.
  virtual std::string Prepare() = 0;
  // Creates the objects into `scene` (the engine runs the creation callbacks afterwards).
  virtual void Build(Engine& engine, Scene& scene) = 0;
};

// A source from code: the builder creates objects with Engine::CreateObject.
class FunctionSceneSource : public SceneSource {
 public:
  explicit FunctionSceneSource(std::function<void(Engine&, Scene&)> build) : build_(std::move(build)) {}
  std::string Prepare() override { return {}; }
  void Build(Engine& engine, Scene& scene) override { build_(engine, scene); }

 private:
  std::function<void(Engine&, Scene&)> build_;
};

}  // namespace rt
