// The generated 1,000-object scene the scene benchmarks load: 10 groups of 99 units with 3
// components each, whose fields refer forwards to the next unit and to their group.
#pragma once
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace scenebench {

class BenchTarget : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<BenchTarget>& c) {
    c.Field("health", &BenchTarget::health);
    c.Handler("Hit", &BenchTarget::Hit);
  }
  void Hit(int n) { health -= static_cast<float>(n); }
  float health = 100;
};
DINO_COMPONENT(BenchTarget)

class BenchMover : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<BenchMover>& c) {
    c.Field("speed", &BenchMover::speed);
    c.Field("count", &BenchMover::count);
    c.Field("label", &BenchMover::label);
    c.Field("offset", &BenchMover::offset);
    c.Field("target", &BenchMover::target);
    c.Required("goal", &BenchMover::goal);
  }
  float speed = 1;
  int count = 0;
  std::string label;
  rt::Vector3 offset;
  BenchTarget* target = nullptr;
  rt::Transform* goal = nullptr;
};
DINO_COMPONENT(BenchMover)

class BenchRoute : public rt::Behaviour {
 public:
  static void Reflect(rt::ClassBuilder<BenchRoute>& c) {
    c.Field("waypoints", &BenchRoute::waypoints);
    c.Field("onClick", &BenchRoute::onClick);
  }
  std::vector<rt::Transform*> waypoints;
  rt::Event onClick;
};
DINO_COMPONENT(BenchRoute)

// 10 groups of 100 units; each unit refers forwards to the next unit and to its group.
inline std::string MakeScene(int groups, int perGroup) {
  std::string s = "{\"objects\": [\n";
  for (int g = 0; g < groups; ++g) {
    std::string group = "Group" + std::to_string(g);
    s += "{\"name\": \"" + group + "\", \"position\": [" + std::to_string(g * 10) + ", 0, 0], \"children\": [\n";
    for (int u = 0; u < perGroup; ++u) {
      std::string next = group + "/Unit" + std::to_string((u + 1) % perGroup);
      s += "{\"name\": \"Unit" + std::to_string(u) + "\", \"tag\": \"creature\", \"position\": [1, 0, " +
           std::to_string(u) + "], \"rotation\": [0, 45, 0], \"components\": [\n";
      s += " {\"type\": \"BenchMover\", \"fields\": {\"speed\": 2.5, \"count\": " + std::to_string(u) +
           ", \"label\": \"unit\", \"offset\": [0, 1, 0], \"target\": \"" + next + "\", \"goal\": \"" + group +
           "\"}},\n";
      s += " {\"type\": \"BenchTarget\", \"fields\": {\"health\": 50}},\n";
      s += " {\"type\": \"BenchRoute\", \"fields\": {\"waypoints\": [\"" + next + "\", \"" + group +
           "\"], \"onClick\": [{\"target\": \"" + next +
           "\", \"component\": \"BenchTarget\", \"method\": \"Hit\", \"arg\": 5}]}}\n";
      s += "]}";
      s += u + 1 < perGroup ? ",\n" : "\n";
    }
    s += "]}";
    s += g + 1 < groups ? ",\n" : "\n";
  }
  return s + "]}\n";
}

// 1,000 objects in all: the groups count as objects too, so 10 x 99 units + 10 groups.
inline const std::string& SceneText() {
  static const std::string text = MakeScene(10, 99);
  return text;
}

}  // namespace scenebench
