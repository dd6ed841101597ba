// The preference store on disk: one database file in the player's data folder, cached in memory.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/prefs.h"

namespace rt {

struct SqlitePrefOptions {
  // Poll() flushes once the oldest unflushed write is this old.
  std::chrono::steady_clock::duration flushAfter = std::chrono::seconds(2);
  // How long opening and each flush wait for another process (a second copy of the game,
  // a sqlite3 shell) to let go of the file before giving up for now.
  std::chrono::milliseconds busyTimeout = std::chrono::seconds(1);
  // Read the file and never write it, as when it cannot be written.
  bool readOnly = false;
  // The platform has nowhere lasting to keep the file (a browser that refuses its storage):
  // the store starts empty in memory with the notice that progress is not saved.
  bool noStorage = false;
};

// One key's change as a flush writes it: the new value, or none for a deleted key.
struct SavedChange {
  std::string key;
  std::optional<PrefValue> value;
};
// Told of every flush of every store of the process (`file` says which store): first inside its
// transaction, just before the commit (`committed` false: these changes may or may not be on disk if the process dies
// now), then once the commit has returned (true: they are on disk). For the tools that check
// what a killed game kept; the game itself sets none.
using FlushObserver =
    std::function<void(const std::filesystem::path& file, const std::vector<SavedChange>& changes, bool committed)>;

// Reads come from the cache; writes go to the cache and wait for Flush, Poll or Close.
// Opening never fails the game: a damaged file is moved aside (logged) and a fresh store
// starts; a file that cannot be written (read-only, or from a newer version of the game)
// is loaded and never written; a folder that cannot hold a store at all leaves an empty
// store. The last two keep this run's changes in memory only (ReadOnly(), one log line).
// Write errors are logged, never thrown.
class SqlitePrefStore final : public PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.db";
  // The layout this build writes, kept in the file's user_version. A file with a higher
  // one comes from a newer game and is only read.
  static constexpr int kSchemaVersion = 1;
  // Flushes in a row that may refuse one key's change before the store stops trying it.
  static constexpr int kMaxRefusals = 3;

  // Opens (or creates) dataDir/prefs.db, creating dataDir when missing.
  static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& dataDir, SqlitePrefOptions options = {});
  // Sets (or, with null, clears) the process's flush observer.
  static void SetFlushObserver(FlushObserver observer);
  ~SqlitePrefStore() override;  // closes, flushing first

  std::vector<std::string> Keys() const override;
  void DeleteKey(std::string_view key) override;
  void Flush() override;
  void Poll() override;
  void Close() override;
  bool ReadOnly() const override;
  std::string Notice() const override;

  const std::filesystem::path& File() const;
  // False when the file could not be opened (or after Close): changes stay in memory.
  bool IsOpen() const;
  // Whether some write has not reached the disk yet.
  bool HasUnflushedWrites() const;

 protected:
  const PrefValue* Find(std::string_view key) const override;
  PrefValue& WriteSlot(std::string_view key) override;

 private:
  struct Impl;
  explicit SqlitePrefStore(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The player's data folder, created when missing: `platformFolder`, the per-app folder of a
// platform that gives one (Android's internal storage), else $XDG_DATA_HOME/dinoscope, else
// ~/.local/share/dinoscope. The app may pass another one (--data-dir), over both.
std::filesystem::path DefaultDataDir(const std::filesystem::path& platformFolder = {});

}  // namespace rt
