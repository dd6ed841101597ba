// The screen's per-frame CPU work: laying out the hunt's HUD (tests/window/fixtures/
// hud_screen.json: panels, labels, round buttons, a bar, a scroll bar) and building its quads,
// as the UI renderer does every frame before one upload and one draw (goal: under 50 µs
// median at 1280x720, so a weak phone keeps its frame for the world).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "platform/assets/asset_reader.h"
#include "platform/core/log.h"
#include "platform/host/game_host.h"
#include "platform/input/input.h"
#include "platform/render/ui_batch.h"
#include "platform/scene/scene_file.h"

namespace {

void BM_BuildHudQuads(benchmark::State& state) {
  rt::Log::SetEcho(false);
  std::string error;
  // The font the game ships, from the source tree's assets folder.
  auto font = rt::render::Font::LoadUiFont(rt::AssetFiles(), DINO_SOURCE_DIR "/assets", &error);
  if (!font) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::error_code ec;
  const auto data = std::filesystem::temp_directory_path(ec) / "dinoscope-ui-bench";
  {
    rt::GameHost host({data, {}});
    rt::RegisterSceneFile(host.engine(), "Hud", DINO_SOURCE_DIR "/tests/window/fixtures/hud_screen.json");
    if (!host.engine().LoadSceneNow("Hud")) {
      state.SkipWithError("the HUD fixture does not load");
      return;
    }
    host.engine().GetService<rt::InputService>()->SetScreenSize(1280, 720);
    rt::render::UiBatch batch(font.get());
    rt::render::ScreenOverlays overlays;
    overlays.cornerText = "frame time 16.7 ms";
    for (auto _ : state) {
      batch.Build(host.engine(), 1280, 720, overlays);
      benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["quads"] = static_cast<double>(batch.quadCount());
  }
  std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_BuildHudQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
