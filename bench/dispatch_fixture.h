// The frame dispatch's scenes: n objects with one behaviour each, and the plain virtual loop
// over the same behaviours that the frame loop is measured against.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/runtime.h"

namespace dispatchbench {

class Ticker : public rt::Behaviour {
 public:
  void Update() override { ++ticks; }
  int ticks = 0;
};

// A scene of `n` objects with one behaviour each, started.
template <class T>
std::unique_ptr<rt::Engine> MakeScene(int n) {
  rt::Log::SetEcho(false);
  auto engine = std::make_unique<rt::Engine>();
  engine->RegisterScene("Bench", [n] {
    return std::make_unique<rt::FunctionSceneSource>([n](rt::Engine& e, rt::Scene&) {
      for (int i = 0; i < n; ++i) e.CreateObject("o" + std::to_string(i))->AddComponent<T>();
    });
  });
  engine->LoadSceneNow("Bench");
  engine->SetGuiPasses(0);
  engine->Frame(1.0f / 60);  // start callbacks
  return engine;
}

// The scene's behaviours in creation order, for the plain loop.
inline std::vector<rt::Component*> Behaviours(rt::Engine& engine) {
  std::vector<rt::Component*> list;
  for (rt::Object* o : engine.AllObjects()) list.push_back(o->components()[0].get());
  return list;
}

}  // namespace dispatchbench
