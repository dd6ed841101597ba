// What game code calls on the running engine: time, scene loads, finds, instantiate, destroy.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/engine.h"

namespace rt {

// Gives game code short static and free functions that forward to the current engine. No state is
// held here: each call asks for Engine::Current() afresh, so results follow whichever engine is
// current at that moment. A current engine is therefore needed before any of these run, except for
// reading the fixed step, which is a compile-time constant.
struct Time {
  static float deltaTime() { return Engine::Current().deltaTime(); }  // scaled; the step inside FixedUpdate
  static float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
  static double time() { return Engine::Current().time(); }           // game clock: scaled seconds
  static double unscaledTime() { return Engine::Current().unscaledTime(); }
  static float timeScale() { return Engine::Current().timeScale(); }
  static void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
  static std::uint64_t frameCount() { return Engine::Current().frameCount(); }
  // Unlike deltaTime, this does not vary with the time scale.
  static constexpr float fixedDeltaTime = Engine::kFixedStep;
};

struct SceneManager {
  // Loads at the end of the current frame.
  static void LoadScene(const std::string& name) { Engine::Current().LoadScene(name); }
  // Returns a reference to the scene's own name, so copy it if it must outlive a scene change.
  static const std::string& ActiveSceneName() { return Engine::Current().activeScene().name; }
};

inline Object* Find(std::string_view name) { return Engine::Current().Find(name); }
inline Object* FindWithTag(std::string_view tag) { return Engine::Current().FindWithTag(tag); }
inline std::vector<Object*> FindGameObjectsWithTag(std::string_view tag) {
  return Engine::Current().FindGameObjectsWithTag(tag);
}
// T appears only in the return type, so callers must spell it out: FindObjectOfType<Foo>().
template <class T>
T* FindObjectOfType() { return Engine::Current().FindObjectOfType<T>(); }
template <class T>
std::vector<T*> FindObjectsOfType() { return Engine::Current().FindObjectsOfType<T>(); }

inline Object* Instantiate(const Object& original, Vector3 position, Quaternion rotation) {
  return Engine::Current().Instantiate(original, position, rotation);
}
// The pointer's type picks the overload, and only objects take a delay. A bare nullptr matches
// both and does not compile.
inline void Destroy(Object* object, float delay = 0) { Engine::Current().Destroy(object, delay); }
inline void Destroy(Component* component) { Engine::Current().Destroy(component); }
inline void DontDestroyOnLoad(Object* object) { Engine::Current().DontDestroyOnLoad(object); }
inline Object* CreateObject(std::string name) { return Engine::Current().CreateObject(std::move(name)); }

}  // namespace rt
