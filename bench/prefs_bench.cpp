// Preference store speed: cached reads (goal <= 100 ns), unflushed writes (<= 2 us), flushes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "platform/prefs/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a scratch folder (under $TMPDIR, so the disk measured is the one it names),
// holding about as many keys as the game keeps.
class BenchStore {
 public:
  BenchStore() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "dino-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    store_ = rt::SqlitePrefStore::Open(dir_, {.flushAfter = std::chrono::hours(1)});
    for (int n = 1; n <= 7; ++n) store_->SetString("Gun" + std::to_string(n), n == 1 ? "true" : "false");
    for (const char* key : {"Earnings", "Coins", "cash", "PlayerGuns", "SelectedAnimal", "Staglevel", "RabbitLevel",
                            "vellevel", "Boarlevel", "StagLevelCompleted", "RabbitLevelCompleted", "velLevelCompleted",
                            "BoarLevelCompleted", "LevelCanvas", "FX", "Music", "spin", "roze", "Shoot"}) {
      store_->SetInt(key, 1);
      intKeys_.emplace_back(key);
    }
    store_->SetString("spinTime", "3/14/2025 9:26:53 AM");
    store_->SetString("LastOpenBox", "638776192130000000");
    store_->Flush();
  }
  ~BenchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  rt::SqlitePrefStore& store() { return *store_; }
  const std::vector<std::string>& intKeys() const { return intKeys_; }

 private:
  fs::path dir_;
  std::unique_ptr<rt::SqlitePrefStore> store_;
  std::vector<std::string> intKeys_;
};

BenchStore& Shared() {
  static BenchStore bench;
  return bench;
}

void BM_ReadCachedInt(benchmark::State& state) {
  rt::PrefStore& store = Shared().store();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("Earnings"));
}
BENCHMARK(BM_ReadCachedInt);

// The game's own path: the rt::Prefs facade.
void BM_ReadCachedIntThroughPrefs(benchmark::State& state) {
  rt::Prefs::SetStore(&Shared().store());
  for (auto _ : state) benchmark::DoNotOptimize(rt::Prefs::GetInt("FX"));
  rt::Prefs::SetStore(nullptr);
}
BENCHMARK(BM_ReadCachedIntThroughPrefs);

void BM_ReadCachedString(benchmark::State& state) {
  rt::PrefStore& store = Shared().store();
  for (auto _ : state) benchmark::DoNotOptimize(store.GetString("LastOpenBox"));
}
BENCHMARK(BM_ReadCachedString);

// A key written again before the next flush (the hunt's per-frame writes).
void BM_UnflushedWriteInt(benchmark::State& state) {
  rt::SqlitePrefStore& store = Shared().store();
  int value = 0;
  for (auto _ : state) store.SetInt("Earnings", ++value);
  store.Flush();
}
BENCHMARK(BM_UnflushedWriteInt);

void BM_UnflushedWriteString(benchmark::State& state) {
  rt::SqlitePrefStore& store = Shared().store();
  bool flip = false;
  for (auto _ : state) store.SetString("spinTime", (flip = !flip) ? "3/14/2025 9:26:53 AM" : "3/15/2025 9:26:53 AM");
  store.Flush();
}
BENCHMARK(BM_UnflushedWriteString);

// The first write to each key since the last flush, which also enters it in the dirty
// list. Timed by hand so that the flush between rounds is left out; time is per write.
void BM_UnflushedWriteToCleanKeys(benchmark::State& state) {
  rt::SqlitePrefStore& store = Shared().store();
  const auto& keys = Shared().intKeys();
  int value = 0;
  for (auto _ : state) {
    store.Flush();
    ++value;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& key : keys) store.SetInt(key, value);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count() / static_cast<double>(keys.size()));
  }
  store.Flush();
}
// Fixed iterations: each one also pays for an (untimed) durable flush.
BENCHMARK(BM_UnflushedWriteToCleanKeys)->UseManualTime()->Iterations(2000);

// An explicit, durable flush of N changed keys (the gun menu flushes after one).
void BM_Flush(benchmark::State& state) {
  rt::SqlitePrefStore& store = Shared().store();
  const auto& keys = Shared().intKeys();
  const auto count = static_cast<size_t>(state.range(0));
  int value = 0;
  for (auto _ : state) {
    ++value;
    for (size_t k = 0; k < count; ++k) store.SetInt(keys[k % keys.size()], value);
    store.Flush();
  }
}
BENCHMARK(BM_Flush)->Arg(1)->Arg(19)->Unit(benchmark::kMicrosecond);

}  // namespace
