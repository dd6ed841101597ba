// The value sweep: every number of the project's own scene files, and every numeric field
// their components leave at its default, set in turn to extreme values. Each variant is either refused by the validator
// with a message at that number, or loads and plays a few seconds of the hunt without a crash (the sanitizer build
// catches undefined behaviour and bad memory on the way). A seeded sample runs by default; DINO_SWEEP chooses how many
// (a number, or "all"), DINO_SWEEP_SEED which sample, and DINO_SWEEP_FROM the first variant to run (1-based, as the
// progress lines count: to go on past a crash); DINO_SWEEP_SHARD=I/N runs only every Nth variant from the Ith
// (0-based), so that N processes share one sweep.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/reflection.h"
#include "platform/host/game_host.h"
#include "platform/scenario/scenario.h"
#include "platform/scene/scene_file.h"
#include "support/scene_fixtures.h"

namespace {

namespace fs = std::filesystem;

// The extremes: huge both ways, the float's largest, a value below the float's normal range,
// zero, minus one, and the int's ends.
const char* const kExtremes[] = {"1e30", "-1e30", "3.4e38", "-3.4e38", "1e-38", "0", "-1", "2147483647", "-2147483648"};
constexpr std::size_t kDefaultSample = 150;

// One number of a file changed, or one field a component leaves unset given.
struct Variant {
  std::size_t file;
  const char* value;
  scenefixtures::NumberToken number;  // when `field` is null
  const scenefixtures::ComponentSpot* component = nullptr;
  const rt::FieldInfo* field = nullptr;
};

struct SceneText {
  fs::path path;
  std::string text;
  scenefixtures::SceneScan scan;
};

// The field's value with every number `v`; empty for fields that hold no plain numbers.
std::string FieldValue(const rt::FieldInfo& f, const std::string& v) {
  switch (f.type.kind) {
    case rt::FieldKind::Int:
    case rt::FieldKind::Float:
    case rt::FieldKind::Double: return v;
    case rt::FieldKind::Vector2: return "[" + v + ", " + v + "]";
    case rt::FieldKind::Vector3: return "[" + v + ", " + v + ", " + v + "]";
    case rt::FieldKind::Color: return "[" + v + ", " + v + ", " + v + ", " + v + "]";
    default: return "";
  }
}

// Numeric fields of the component's class that a scene may set and this one leaves alone.
std::vector<const rt::FieldInfo*> UnsetNumericFields(const scenefixtures::ComponentSpot& c) {
  std::vector<const rt::FieldInfo*> out;
  const rt::ClassInfo* cls = rt::ClassRegistry::Find(c.type);
  if (!cls) return out;
  for (const rt::FieldInfo* f : cls->AllFields()) {
    if (f->role != rt::FieldRole::Scene || FieldValue(*f, "0").empty()) continue;
    if (std::find(c.fields.begin(), c.fields.end(), f->name) == c.fields.end()) out.push_back(f);
  }
  return out;
}

// The script each accepted variant plays: the scene, one frame for its start-up, then the
// hunt switched on (where the scene has one, its controllers wait for the game-over flag to
// drop) and three seconds of frames.
std::string PlayScript(const std::string& fileName) {
  return "load-file " + fileName + "\nframes 1\nstatic set GUI_Controller.gameover false\nseconds 3\n";
}

class ValueSweep : public testing::Test {
 protected:
  void SetUp() override {
    rt::Log::SetEcho(false);
    dir_ = fs::temp_directory_path() / ("dinoscope-sweep-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(ValueSweep, ExtremeNumbersAreRefusedOrPlaySafely) {
  std::vector<SceneText> scenes;
  for (const fs::path& p : scenefixtures::ProjectSceneFiles(DINO_SOURCE_DIR)) {
    std::string text = scenefixtures::ReadText(p);
    scenefixtures::SceneScan scan = scenefixtures::ScanScene(text);
    scenes.push_back({p, std::move(text), std::move(scan)});
  }
  ASSERT_FALSE(scenes.empty());

  std::vector<Variant> all;
  for (std::size_t f = 0; f < scenes.size(); ++f) {
    for (const auto& n : scenes[f].scan.numbers)
      for (const char* v : kExtremes)
        if (scenes[f].text.compare(n.begin, n.length, v) != 0) all.push_back({f, v, n});
    for (const auto& c : scenes[f].scan.components)
      for (const rt::FieldInfo* field : UnsetNumericFields(c))
        for (const char* v : kExtremes) all.push_back({f, v, {}, &c, field});
  }
  ASSERT_FALSE(all.empty());

  std::size_t count = kDefaultSample;
  if (const char* e = std::getenv("DINO_SWEEP"))
    count = std::string(e) == "all" ? all.size() : std::strtoul(e, nullptr, 10);
  unsigned seed = 1;
  if (const char* e = std::getenv("DINO_SWEEP_SEED")) seed = static_cast<unsigned>(std::strtoul(e, nullptr, 10));
  std::vector<Variant> run = all;
  if (count < all.size()) {
    std::mt19937 rng(seed);
    std::shuffle(run.begin(), run.end(), rng);
    run.resize(count);
  }

  std::size_t from = 1;
  if (const char* e = std::getenv("DINO_SWEEP_FROM")) from = std::max<std::size_t>(1, std::strtoul(e, nullptr, 10));

  std::size_t shard = 0, shards = 1;
  if (const char* e = std::getenv("DINO_SWEEP_SHARD")) {
    ASSERT_EQ(std::sscanf(e, "%zu/%zu", &shard, &shards), 2) << "DINO_SWEEP_SHARD must be I/N";
    ASSERT_LT(shard, shards) << "DINO_SWEEP_SHARD must be I/N with I < N";
  }

  int refused = 0, played = 0;
  for (std::size_t k = from - 1; k < run.size(); ++k) {
    if (k % shards != shard) continue;
    const Variant& v = run[k];
    const SceneText& scene = scenes[v.file];
    const std::string pointer = v.field ? v.component->pointer + "/fields/" + v.field->name : v.number.pointer;
    const std::string what =
        scene.path.filename().string() + " " + pointer + " = " + v.value + (v.field ? " (added)" : "");
    // Named before it runs, so that a crash tells which variant it was.
    std::fprintf(stderr, "[%zu/%zu] %s\n", k + 1, run.size(), what.c_str());
    const fs::path file = dir_ / scene.path.filename();
    {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << (v.field ? scenefixtures::WithField(scene.text, *v.component, v.field->name, FieldValue(*v.field, v.value))
                      : scenefixtures::WithNumber(scene.text, v.number, v.value));
    }

    std::string refusal;
    {
      rt::HostOptions options;
      options.dataDir = dir_ / "data";
      rt::GameHost host(options);
      refusal = rt::ValidateSceneFile(host.engine(), file.string());
    }
    if (!refusal.empty()) {
      ++refused;
      // One message, at the number that was changed.
      // (An added vector is refused at the component that is out of range.)
      const std::string at = file.string() + ": " + pointer;
      const bool there = refusal.rfind(at + ": ", 0) == 0 || (v.field && refusal.rfind(at + "/", 0) == 0);
      EXPECT_TRUE(there) << what << "\n" << refusal;
      continue;
    }
    ++played;
    rt::ScenarioRunner runner;
    testing::internal::CaptureStdout();
    const auto result = runner.RunText(PlayScript(file.filename().string()), "sweep.scn", dir_);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, rt::ScenarioRunner::kPassed) << what << " was valid but did not play:\n" << output;
  }
  std::fprintf(stderr, "%zu variants of %zu, shard %zu/%zu: %d refused, %d played\n", run.size(), all.size(), shard,
               shards, refused, played);
}

}  // namespace
