// The page around the browser build: the saves' folder on IndexedDB (loaded before the game
// starts, written back after every flush and when the page is hidden or closed), the page's
// address options, what the game tells the page, and the frame loop on the animation frame.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace rt {
class PrefStore;
}

namespace rt::web {

enum class SavesState { kLoading, kReady, kRefused };

// Mounts the browser's persistent file system at `folder` and starts reading it from IndexedDB;
// Saves() says when that is done, or that the browser refused its storage (private mode, quota).
void MountSaves(const std::string& folder);
SavesState Saves();
// Starts writing the saves' folder back to IndexedDB (one write at a time; a request during a
// write runs once it ends). Called after every committed flush of the store.
void WriteSavesBack();

// When the page is hidden or closed (visibilitychange, pagehide), `store` is flushed and the
// folder written back. The store must outlive the page (the game's whole run).
void FlushWhenHidden(PrefStore& store);

// A value of the page's address ("?autoplay=stag:1" gives "stag:1" for "autoplay"); "" when absent.
std::string AddressOption(std::string_view name);
// Tells the page: window.dinoscope[key] = value (the browser test reads it), and logs it.
void Report(std::string_view key, std::string_view value);
// Milliseconds since the page started loading (performance.now()).
double PageMilliseconds();

// Runs `frame` on every animation frame of the page until it returns false; returns at once.
void RunOnAnimationFrames(std::function<bool()> frame);

}  // namespace rt::web
