// The browser page's glue, on Emscripten's file systems, its html5 API and a few lines of the
// page's own script.
#include "platform/web/browser_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

// The page's side, in its own script.
// Laid out as JavaScript, not C++: the C++ layout tool would break its operators (=== into == =).
// clang-format off
EM_JS(void, dino_mount_saves, (const char* where), {
  const folder = UTF8ToString(where);
  Module.dinoSaves = {state : 0, folder : folder, writing : false, again : false};
  try {
    FS.mkdir(folder);
    FS.mount(IDBFS, {}, folder);
    // A browser without IndexedDB (or one that refuses it) fails here or in the read.
    FS.syncfs(true, function(err) {
      if (err) console.error('saves: the browser refused its storage: ' + err);
      Module.dinoSaves.state = err ? 2 : 1;
    });
  } catch (e) {
    console.error('saves: the browser refused its storage: ' + e);
    Module.dinoSaves.state = 2;
  }
});

EM_JS(int, dino_saves_state, (), { return Module.dinoSaves ? Module.dinoSaves.state : 0; });

EM_JS(void, dino_write_saves_back, (), {
  const saves = Module.dinoSaves;
  if (!saves || saves.state != 1) return;
  const write = function() {
    saves.writing = true;
    saves.again = false;
    FS.syncfs(false, function(err) {
      saves.writing = false;
      if (err) console.error('saves: could not write to IndexedDB: ' + err);
      if (saves.again) write();
      else (window.dinoscope = window.dinoscope || {}).savedAt = String(performance.now());
    });
  };
  if (saves.writing) saves.again = true;
  else write();
});

EM_JS(void, dino_listen_for_hiding, (), {
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'hidden') Module._dino_page_hidden();
  });
  window.addEventListener('pagehide', function() { Module._dino_page_hidden(); });
});

// A malloc'ed copy of the address's value, or null.
EM_JS(char*, dino_address_option, (const char* name), {
  const v = new URLSearchParams(window.location.search).get(UTF8ToString(name));
  if (v === null) return 0;
  const size = lengthBytesUTF8(v) + 1;
  const p = _malloc(size);
  stringToUTF8(v, p, size);
  return p;
});

EM_JS(void, dino_report, (const char* key, const char* value), {
  window.dinoscope = window.dinoscope || {};
  window.dinoscope[UTF8ToString(key)] = UTF8ToString(value);
});
// clang-format on

namespace rt::web {
namespace {

PrefStore* hiddenStore = nullptr;

std::function<bool()>& FrameFunction() {
  static std::function<bool()> frame;
  return frame;
}

void OnAnimationFrame() {
  if (!FrameFunction()()) {
    emscripten_cancel_main_loop();
    FrameFunction() = nullptr;
  }
}

}  // namespace

void MountSaves(const std::string& folder) { dino_mount_saves(folder.c_str()); }

SavesState Saves() {
  const int state = dino_saves_state();
  return state == 1 ? SavesState::kReady : state == 2 ? SavesState::kRefused : SavesState::kLoading;
}

void WriteSavesBack() { dino_write_saves_back(); }

void FlushWhenHidden(PrefStore& store) {
  hiddenStore = &store;
  dino_listen_for_hiding();
}

std::string AddressOption(std::string_view name) {
  char* value = dino_address_option(std::string(name).c_str());
  if (!value) return {};
  std::string out(value);
  std::free(value);
  return out;
}

void Report(std::string_view key, std::string_view value) {
  const std::string k(key), v(value);
  Log::Info("page: " + k + " = " + v);
  dino_report(k.c_str(), v.c_str());
}

double PageMilliseconds() { return emscripten_performance_now(); }

void RunOnAnimationFrames(std::function<bool()> frame) {
  FrameFunction() = std::move(frame);
  // 0 frames per second: the browser's animation frame paces the loop (requestAnimationFrame).
  emscripten_set_main_loop(OnAnimationFrame, 0, false);
}

}  // namespace rt::web

// The page is hidden or closed: the store is flushed (its committed flush writes the folder
// back) and the folder written back in any case.
extern "C" EMSCRIPTEN_KEEPALIVE void dino_page_hidden() {
  if (rt::web::hiddenStore) rt::web::hiddenStore->Flush();
  rt::web::WriteSavesBack();
}
