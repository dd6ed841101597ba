// dinoscope: the game. Starts windowed where a display exists (once the windowed game is
// built), otherwise runs the headless demo; also lists components and validates scene files.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "platform/app/game_host.h"
#include "platform/audio/audio_service.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scene/scene_file.h"

namespace {

void Usage() {
  std::fprintf(stderr,
               "usage: dinoscope [--data-dir DIR] [--assets DIR] [--scene NAME] [--frames N] [--sound]\n"
               "       dinoscope --list-components\n"
               "       dinoscope --sound-bank DIR   (every sound of the bank as DIR/<name>.wav)\n"
               "       dinoscope --validate FILE...\n");
}

int Validate(const std::vector<std::string>& files) {
  if (files.empty()) {
    Usage();
    return 2;
  }
  std::filesystem::path tmp;
  std::string why;
  if (!rt::TemporaryFolder(&tmp, &why)) {
    std::fprintf(stderr, "dinoscope: %s\n", why.c_str());
    return 2;
  }
  rt::Log::SetEcho(false);
  rt::GameHost host({tmp / ("dinoscope-validate-" + std::to_string(::getpid())), {}});
  int bad = 0;
  for (const std::string& f : files) {
    std::error_code ec;
    std::string error = std::filesystem::is_directory(f, ec) ? f + ": is a folder, not a scene file"
                                                             : rt::ValidateSceneFile(host.engine(), f);
    if (error.empty()) {
      std::printf("%s: ok\n", f.c_str());
    } else {
      std::printf("%s\n", error.c_str());
      ++bad;
    }
  }
  std::filesystem::path dir = host.options().dataDir;
  host.Quit();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return bad ? 1 : 0;
}

// Writes the synthesised bank as WAV files, for people to listen to and tools to check.
int SoundBank(const std::string& dir, const std::filesystem::path& assets) {
  std::filesystem::path tmp;
  std::string why;
  if (!rt::TemporaryFolder(&tmp, &why)) {
    std::fprintf(stderr, "dinoscope: %s\n", why.c_str());
    return 2;
  }
  rt::GameHost host({tmp / ("dinoscope-sounds-" + std::to_string(::getpid())), assets});
  auto* audio = host.engine().GetService<rt::AudioService>();
  double ms = audio ? audio->SynthesiseBank() : 0;
  bool ok = audio && audio->ExportBank(dir, &why);
  if (ok) std::printf("dinoscope: sound bank synthesised in %.1f ms and written to %s\n", ms, dir.c_str());
  else std::fprintf(stderr, "dinoscope: %s\n", audio ? why.c_str() : "no audio service");
  std::filesystem::path data = host.options().dataDir;
  host.Quit();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  rt::HostOptions options;
  std::string scene = "Demo";
  long frames = 600;
  std::vector<std::string> validate;
  bool validating = false;
  bool sound = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "dinoscope: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (validating) validate.push_back(a);
    else if (a == "--list-components") {
      std::printf("%s\n", rt::ListComponentsJson().c_str());
      return 0;
    } else if (a == "--validate") validating = true;
    else if (a == "--sound-bank") return SoundBank(value(), options.assetsDir);
    else if (a == "--sound") sound = true;
    else if (a == "--data-dir") options.dataDir = value();
    else if (a == "--assets") options.assetsDir = value();
    else if (a == "--scene") scene = value();
    else if (a == "--frames") {
      std::string v = value();
      auto r = std::from_chars(v.data(), v.data() + v.size(), frames);
      if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size() || frames < 0) {
        std::fprintf(stderr, "dinoscope: --frames takes a whole number of at least 0, got \"%s\"\n", v.c_str());
        return 2;
      }
    }
    else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      std::fprintf(stderr, "dinoscope: unknown option %s\n", a.c_str());
      Usage();
      return 2;
    }
  }
  if (validating) return Validate(validate);

  // Headless demo: fixed 60 frames per second of game time, as fast as the machine runs.
  std::printf("dinoscope: headless demo of scene \"%s\" for %ld frames (no windowed game in this build yet)\n",
              scene.c_str(), frames);
  std::fflush(stdout);
  rt::GameHost host(options);
  if (!host.engine().LoadSceneNow(scene)) return 1;
  auto* device = host.engine().GetService<rt::DeviceService>();
  // With sound the demo runs in real time, so that what it plays is heard as it happens.
  auto* audio = host.engine().GetService<rt::AudioService>();
  sound = sound && audio && audio->OpenDevice();
  auto next = std::chrono::steady_clock::now();
  for (long f = 0; f < frames; ++f) {
    if (sound) std::this_thread::sleep_until(next += std::chrono::microseconds(16667));
    host.engine().Frame(1.0f / 60.0f);
    if (device && device->quitRequested()) break;  // the game asked to quit
  }
  std::printf("dinoscope: %.1f s of game time played\n", host.engine().time());
  host.Quit();
  return 0;
}
