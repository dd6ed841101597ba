// Runtime services (physics, input, audio, widgets, ads): hooked into the frame loop, found by
// game code through World::GetService and used through their own interfaces.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace rt {

class Engine;
class World;
struct Scene;

class Service {
 public:
  virtual ~Service() = default;
  virtual void OnFrameStart() {}               // step 2: input, widget presses, ad events
  virtual void OnPhysicsStep(float /*dt*/) {}  // each physics step, after the step callbacks
  virtual void OnRender() {}                   // after late callbacks, before the drawing pass
  virtual void OnFrameEnd() {}                 // after destroys and a scene load
  virtual void OnSceneLoaded(Scene& /*scene*/) {}
  // A scene is about to be built: the old one is unloaded, nothing of the new one exists yet.
  virtual void OnSceneLoading(const std::string& /*name*/) {}
  virtual void OnUnloadAll() {}         // every scene is about to go (the game quits)
  virtual void OnObjectsDestroyed() {}  // objects were just freed
};

// What each module offers the game host: a named step that adds a service (DINO_SERVICE) or
// sets something up (the game's preference keys). The host runs the steps in the order of
// its one table (platform/host/game_host.cpp), which is also their order in each frame step.
class ServiceRegistry {
 public:
  using Installer = void (*)(Engine&);
  static bool Register(std::string name, Installer installer);  // from a static initialiser
  // The step registered under `name`, or nullptr when no module linked into this program has one.
  static Installer Find(std::string_view name);
  static std::vector<std::string> Names();  // every registered step
};

// The world an engine runs, for a service constructed from its world alone.
World& WorldOf(Engine& engine);
// Adds a service made elsewhere to the engine, found by GetService<T> for the `type` given.
void AddServiceTo(Engine& engine, std::unique_ptr<Service> service, const std::type_info& type);

}  // namespace rt

// Offers the service class T (constructible from its Engine&, its World& or nothing) to the
// game host under its own name: DINO_SERVICE(PhysicsWorld).
#define DINO_SERVICE(T)                                                                                     \
  static const bool dino_service_##T = ::rt::ServiceRegistry::Register(#T, [](::rt::Engine& e) {            \
    std::unique_ptr<::rt::Service> s;                                                                       \
    if constexpr (std::is_constructible_v<T, ::rt::Engine&>) s = std::make_unique<T>(e);                    \
    else if constexpr (std::is_constructible_v<T, ::rt::World&>) s = std::make_unique<T>(::rt::WorldOf(e)); \
    else s = std::make_unique<T>();                                                                         \
    ::rt::AddServiceTo(e, std::move(s), typeid(T));                                                         \
  });
