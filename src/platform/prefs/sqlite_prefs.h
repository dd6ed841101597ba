// The preference store on disk: one database file in the player's data folder, cached in memory.
#pragma once
#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/prefs/prefs.h"

namespace rt {

struct SqlitePrefOptions {
  // Poll() flushes once the oldest unflushed write is this old.
  std::chrono::steady_clock::duration flushAfter = std::chrono::seconds(2);
};

// Reads come from the cache; writes go to the cache and wait for Flush, Poll or Close.
// Opening never fails the game: a damaged file is moved aside (logged) and a fresh store
// starts; a folder that cannot hold a store at all leaves a store that keeps this run's
// changes in memory only (logged). Write errors are logged, never thrown.
class SqlitePrefStore final : public PrefStore {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens (or creates) dataDir/prefs.db, creating dataDir when missing.
  static std::unique_ptr<SqlitePrefStore> Open(const std::filesystem::path& dataDir,
                                               SqlitePrefOptions options = {});
  ~SqlitePrefStore() override;  // closes, flushing first

  std::vector<std::string> Keys() const override;
  void DeleteKey(std::string_view key) override;
  void Flush() override;
  void Poll() override;
  void Close() override;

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

// The player's data folder, created when missing: $XDG_DATA_HOME/dinoscope, else
// ~/.local/share/dinoscope. The app may pass another one (--data-dir).
std::filesystem::path DefaultDataDir();

}  // namespace rt
