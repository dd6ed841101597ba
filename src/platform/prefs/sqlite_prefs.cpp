// The SQLite preference store: cache and dirty list, flushes in one transaction, damaged files moved aside.
#include "platform/prefs/sqlite_prefs.h"

#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <map>

#include "platform/core/log.h"

namespace rt {
namespace fs = std::filesystem;
using SteadyClock = std::chrono::steady_clock;

namespace {

// A cached key. A deleted key keeps its slot (not present) until the delete is flushed.
struct Slot {
  PrefValue value;
  bool present = true;
  bool dirty = false;
  int refusals = 0;            // flushes in a row that refused this key's change
  bool warnedRefused = false;  // said so once this run
  bool warnedDropped = false;
};
using Cache = std::map<std::string, Slot, std::less<>>;

// A damaged file is moved aside; one that must not be written is only read; any other
// failure (a full disk, say) leaves the file where it is, as it may well be fine.
enum class OpenStatus { kOk, kDamaged, kReadOnly, kFailed };
struct OpenResult {
  OpenStatus status;
  std::string reason;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The file or its folder can be read but not written (the -wal and -shm beside the
// database cannot be made in a read-only folder).
bool IsNotWritable(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// Errors about one statement's row (a constraint or trigger of the file, a value too big)
// rather than about the file: the other keys of the flush can still be written.
bool IsRefusal(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CONSTRAINT || primary == SQLITE_MISMATCH || primary == SQLITE_TOOBIG;
}

// The files SQLite keeps beside a database; they belong to it and move with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
  fs::path out = path;
  out += suffix;
  return out;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// `path` as the path part of an SQLite file: URI.
std::string UriPath(const fs::path& path) {
  std::string out;
  for (const char c : path.string()) {
    if (c == '%' || c == '?' || c == '#') {
      constexpr char kHex[] = "0123456789abcdef";
      out += '%';
      out += kHex[static_cast<unsigned char>(c) >> 4];
      out += kHex[c & 0xf];
    } else {
      out += c;
    }
  }
  return out;
}

FlushObserver& Observer() {
  static FlushObserver observer;
  return observer;
}

}  // namespace

struct SqlitePrefStore::Impl {
  fs::path file;
  SqlitePrefOptions options;
  Cache cache;
  std::vector<Cache::iterator> dirty;  // slots changed since the last flush
  SteadyClock::time_point firstDirty;  // when the oldest of them changed
  bool flushFailing = false;           // the last flush failed and said so
  bool warnedNotOpen = false;
  bool readOnly = false;  // this run never writes the file
  std::string notice;     // why, for the screen
  // The file the connection has open, by device and inode: a flush that finds another file, or
  // none, at the path writes the whole store there anew.
  dev_t device = 0;
  ino_t inode = 0;

  sqlite3* db = nullptr;
  sqlite3_stmt* begin = nullptr;
  sqlite3_stmt* commit = nullptr;
  sqlite3_stmt* rollback = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;

  ~Impl() { CloseDb(); }

  std::string Error() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

  OpenResult Fail(int rc, std::string reason) {
    CloseDb();
    cache.clear();
    if (IsNotWritable(rc)) return {OpenStatus::kReadOnly, std::move(reason)};
    return {IsDamage(rc) ? OpenStatus::kDamaged : OpenStatus::kFailed, std::move(reason)};
  }

  int Prepare(const char* sql, sqlite3_stmt** stmt) { return sqlite3_prepare_v2(db, sql, -1, stmt, nullptr); }

  int OpenDb(const std::string& name, int flags) {
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(db, 1);
    // Another process holding the file (a second copy of the game) is waited for, briefly.
    sqlite3_busy_timeout(db, static_cast<int>(options.busyTimeout.count()));
    return SQLITE_OK;
  }

  // The file's user_version: 0 for a store from before it was kept.
  int ReadVersion(int& version) {
    sqlite3_stmt* stmt = nullptr;
    int rc = Prepare("PRAGMA user_version", &stmt);
    if (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      version = sqlite3_column_int(stmt, 0);
      rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
  }

  OpenResult TryOpen() {
    int rc = OpenDb(file.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (rc != SQLITE_OK) return Fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // SQLite falls back to reading a file it may not write.
    if (sqlite3_db_readonly(db, "main") == 1) return Fail(SQLITE_READONLY, "the file cannot be written");

    // Garbage bytes fail here with "file is not a database"; a truncated or scribbled
    // database either fails or lists its problems.
    sqlite3_stmt* check = nullptr;
    rc = Prepare("PRAGMA quick_check", &check);
    std::string problem;
    while (rc == SQLITE_OK) {
      const int step = sqlite3_step(check);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        rc = step;
        break;
      }
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
      const std::string line = text ? text : "";
      if (line != "ok" && problem.empty()) problem = line;
    }
    std::string error = rc == SQLITE_OK ? "" : Error();
    sqlite3_finalize(check);
    if (rc != SQLITE_OK) return Fail(rc, error);
    if (!problem.empty()) return Fail(SQLITE_CORRUPT, "integrity check: " + problem);

    // Read before anything is written: a newer game's file is not ours to change.
    int version = 0;
    if (rc = ReadVersion(version); rc != SQLITE_OK) return Fail(rc, Error());
    if (version > kSchemaVersion) {
      CloseDb();
      return {OpenStatus::kReadOnly, "saved by a newer version of the game: store version " + std::to_string(version) +
                                         ", this one writes " + std::to_string(kSchemaVersion)};
    }

    // WAL: a commit is one append and one sync, and a process killed mid-write leaves the
    // database as of its last commit. synchronous=FULL makes the commit itself durable.
    const char* setup[] = {
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=FULL",
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID",
    };
    for (const char* sql : setup) {
      rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, Error());
    }

    // A "prefs" table of another shape means this file is not one of ours to use.
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {"BEGIN IMMEDIATE", &begin},
        {"COMMIT", &commit},
        {"ROLLBACK", &rollback},
        {"INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &upsert},
        {"DELETE FROM prefs WHERE key = ?1", &erase},
    };
    for (const auto& [sql, stmt] : statements) {
      rc = Prepare(sql, stmt);
      if (rc != SQLITE_OK) {
        const int kind = (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
        return Fail(kind, "not a preference store: " + Error());
      }
    }
    // A file from before the version was kept holds the same table: it only gains the number.
    if (version < kSchemaVersion) {
      const std::string sql = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
      rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(rc, Error());
    }
    return Load();
  }

  // Reads every row into the cache; on an error the rows read so far stay.
  int LoadRows(std::string& error) {
    sqlite3_stmt* select = nullptr;
    int rc = Prepare("SELECT key, value FROM prefs", &select);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
      rc = SQLITE_OK;
      const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
      std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
      const int type = sqlite3_column_type(select, 1);
      const sqlite3_int64 number = type == SQLITE_INTEGER ? sqlite3_column_int64(select, 1) : 0;
      if (type == SQLITE_INTEGER && number >= std::numeric_limits<int>::min() &&
          number <= std::numeric_limits<int>::max()) {
        cache[key].value = static_cast<int>(number);
      } else if (type == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        cache[key].value = std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 1)));
      } else {
        // Only a hand edit puts anything else here; the game can't read it, so skip it.
        Log::Warning("prefs: ignored the value of \"" + key + "\" in " + file.string() +
                     ": it is neither an int nor a string");
      }
    }
    if (rc != SQLITE_DONE) error = Error();
    sqlite3_finalize(select);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  OpenResult Load() {
    std::string error;
    const int rc = LoadRows(error);
    if (rc != SQLITE_OK) return Fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, error);
    return {OpenStatus::kOk, ""};
  }

  // Loads what the file holds without writing anything to it, then lets go of it: this
  // run's changes stay in memory. A WAL file whose -shm cannot be made is read as it
  // stands (immutable).
  void OpenReadOnly(const std::string& why) {
    readOnly = true;
    warnedNotOpen = true;
    std::string error;
    bool loaded = false;
    if (Exists(file)) {
      for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        int rc = OpenDb("file:" + UriPath(file) + mode, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        error.clear();
        if (rc == SQLITE_OK) rc = LoadRows(error);
        else error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        CloseDb();
        loaded = rc == SQLITE_OK;
        if (loaded || !cache.empty()) break;
      }
    } else {
      error = "there is no file to read";
    }
    if (loaded) {
      Log::Error("prefs: " + file.string() + " is read-only (" + why +
                 "); loaded its values, but this run's progress will not be saved");
    } else {
      Log::Error("prefs: " + file.string() + " is read-only (" + why + ") and could not be read in full (" + error +
                 "); loaded " + std::to_string(cache.size()) + " values; this run's progress will not be saved");
    }
    notice = why.find("newer version") != std::string::npos
                 ? "Progress is not saved: the save file is from a newer version of the game"
                 : "Progress is not saved: the save file is read-only";
  }

  // Why the store can be read but not written, judged from the permissions before SQLite
  // finds out; "" when it looks writable.
  std::string NotWritable() const {
    if (options.readOnly) return "opened for reading only";
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (access(folder.c_str(), W_OK) != 0) return "the folder cannot be written";
    if (Exists(file) && access(file.c_str(), W_OK) != 0) return "the file cannot be written";
    return "";
  }

  void CloseDb() {
    for (sqlite3_stmt** stmt : {&begin, &commit, &rollback, &upsert, &erase}) {
      sqlite3_finalize(*stmt);
      *stmt = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
  }

  // Renames the file and its companions to <file>.corrupt-<n>, the first n not taken.
  bool MoveAside(fs::path& aside, std::string& error) {
    for (int n = 1;; ++n) {
      aside = WithSuffix(file, ".corrupt-" + std::to_string(n));
      bool taken = Exists(aside);
      for (const char* companion : kCompanions) taken = taken || Exists(WithSuffix(aside, companion));
      if (!taken) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    // A stale journal or WAL left beside a fresh file would be replayed into it.
    for (const char* companion : kCompanions) {
      const fs::path from = WithSuffix(file, companion);
      if (!Exists(from)) continue;
      fs::rename(from, WithSuffix(aside, companion), ec);
      if (ec) {
        error = from.string() + ": " + ec.message();
        return false;
      }
    }
    return true;
  }

  void NotSaved() {
    readOnly = true;
    warnedNotOpen = true;
    notice = "Progress is not saved: the save file cannot be opened";
  }

  void OpenFile() {
    if (const std::string why = NotWritable(); !why.empty()) return OpenReadOnly(why);
    OpenResult result = TryOpen();
    if (result.status == OpenStatus::kDamaged) {
      fs::path aside;
      std::string error;
      if (!MoveAside(aside, error)) {
        Log::Error("prefs: " + file.string() + " is damaged (" + result.reason + ") and could not be moved aside (" +
                   error + "); this run's progress will not be saved");
        return NotSaved();
      }
      Log::Error("prefs: " + file.string() + " is damaged (" + result.reason + "); moved it aside to " +
                 aside.string() + " and started a fresh store");
      result = TryOpen();
    }
    if (result.status == OpenStatus::kReadOnly) return OpenReadOnly(result.reason);
    if (result.status != OpenStatus::kOk) {
      Log::Error("prefs: cannot open " + file.string() + " (" + result.reason +
                 "); this run's progress will not be saved");
      NotSaved();
    }
    NoteFile();
  }

  // Steps a prepared statement that returns no rows and resets it; the step's result.
  int Step(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) error = Error();
    sqlite3_reset(stmt);
    return rc;
  }
  bool Run(sqlite3_stmt* stmt, std::string& error) { return Step(stmt, error) == SQLITE_DONE; }

  int WriteSlotToFile(const std::string& key, const Slot& slot, std::string& error) {
    sqlite3_stmt* stmt = slot.present ? upsert : erase;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (slot.present) {
      if (const int* number = std::get_if<int>(&slot.value)) {
        sqlite3_bind_int(stmt, 2, *number);
      } else {
        const auto& text = std::get<std::string>(slot.value);
        sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
      }
    }
    return Step(stmt, error);
  }

  // The dirty keys' changes that a flush writes (those the file did not refuse).
  std::vector<SavedChange> Changes(const std::vector<std::string>& refused) const {
    std::vector<SavedChange> out;
    for (size_t i = 0; i < dirty.size(); ++i) {
      if (!refused[i].empty()) continue;
      const Slot& slot = dirty[i]->second;
      out.push_back({dirty[i]->first, slot.present ? std::optional<PrefValue>(slot.value) : std::nullopt});
    }
    return out;
  }

  // Writes the dirty list in one transaction. A key the file refuses is left out (its
  // reason in refused[i]) and the others still commit; false when the flush as a whole
  // failed and nothing was written.
  bool WriteDirty(std::vector<std::string>& refused, std::string& error) {
    for (;;) {
      if (!Run(begin, error)) return false;
      bool restart = false;
      for (size_t i = 0; i < dirty.size() && !restart; ++i) {
        if (!refused[i].empty()) continue;
        const int rc = WriteSlotToFile(dirty[i]->first, dirty[i]->second, error);
        if (rc == SQLITE_DONE) continue;
        if (!IsRefusal(rc)) return false;
        refused[i] = error.empty() ? "refused" : error;
        // A trigger's RAISE(ROLLBACK) takes the transaction with it: start over without the key.
        restart = sqlite3_get_autocommit(db) != 0;
      }
      if (restart) continue;
      if (Observer()) Observer()(file, Changes(refused), false);
      return Run(commit, error);
    }
  }

  // Clears the WAL into the database and truncates it, giving back the space it took
  // while writes were failing.
  void Checkpoint() {
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) Log::Warning("prefs: could not checkpoint " + file.string() + " (" + Error() + ")");
  }

  // Notes which file is open, once it is.
  void NoteFile() {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) device = st.st_dev, inode = st.st_ino;
  }
  bool StillTheOpenFile() const {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device && st.st_ino == inode;
  }

  // The file at the path is not the one open (its folder removed, the file deleted or replaced):
  // what was saved into the old one is lost with it, so the whole store goes into a new file at
  // the path, the folder made again. False, with the store left in memory only, when that fails.
  bool WriteAnew() {
    CloseDb();
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    Cache kept;
    kept.swap(cache);  // opening loads (or clears) the cache; the iterators in `dirty` stay valid
    OpenResult result = ec ? OpenResult{OpenStatus::kFailed, ec.message()} : TryOpen();
    cache.swap(kept);
    std::string error = result.reason;
    if (result.status == OpenStatus::kOk) {
      // The file holds exactly this run's store: every key marked, any other row taken out.
      for (auto it = cache.begin(); it != cache.end(); ++it)
        if (!it->second.dirty) {
          it->second.dirty = true;
          dirty.push_back(it);
        }
      if (sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK) {
        NoteFile();
        Log::Error("prefs: " + file.string() + " is no longer the file the game opened (removed or replaced); " +
                   "writing the whole store to a new file there");
        notice = "The save file was removed while the game ran; it has been written again";
        return true;
      }
      error = Error();
      CloseDb();
    }
    Log::Error("prefs: " + file.string() + " is no longer the file the game opened (removed or replaced), and a new " +
               "one cannot be written there (" + error + "); this run's progress will not be saved");
    NotSaved();
    return false;
  }

  void Flush() {
    if (dirty.empty()) return;
    if (db && !StillTheOpenFile() && !WriteAnew()) return;
    if (!db) {
      if (!warnedNotOpen) {
        Log::Warning("prefs: " + file.string() + " is not open; changes are kept in memory only");
        warnedNotOpen = true;
      }
      firstDirty = SteadyClock::now();
      return;
    }
    std::string error;
    std::vector<std::string> refused(dirty.size());
    if (!WriteDirty(refused, error)) {
      if (!sqlite3_get_autocommit(db)) {
        std::string ignored;
        Run(rollback, ignored);
      }
      // Keep the changes dirty: the next flush (Poll, after another delay) tries again.
      if (!flushFailing) Log::Error("prefs: could not save to " + file.string() + " (" + error + "); will retry");
      flushFailing = true;
      firstDirty = SteadyClock::now();
      return;
    }
    if (Observer()) Observer()(file, Changes(refused), true);
    if (flushFailing) {
      Checkpoint();
      Log::Info("prefs: saving to " + file.string() + " works again");
    }
    flushFailing = false;
    std::vector<Cache::iterator> kept;
    for (size_t i = 0; i < dirty.size(); ++i) {
      const auto it = dirty[i];
      Slot& slot = it->second;
      if (!refused[i].empty()) {
        if (++slot.refusals < kMaxRefusals) {
          if (!slot.warnedRefused) {
            Log::Error("prefs: " + file.string() + " refused the change to \"" + it->first + "\" (" + refused[i] +
                       "); saved the others, will try it again");
          }
          slot.warnedRefused = true;
          kept.push_back(it);
          continue;
        }
        if (!slot.warnedDropped) {
          Log::Error("prefs: gave up saving \"" + it->first + "\" to " + file.string() + " after " +
                     std::to_string(kMaxRefusals) + " refusals; its change is kept for this run only");
        }
        slot.warnedDropped = true;
      }
      slot.refusals = 0;
      slot.dirty = false;
      if (!slot.present) cache.erase(it);
    }
    dirty = std::move(kept);
    if (!dirty.empty()) firstDirty = SteadyClock::now();
  }

  Slot& MarkDirty(std::string_view key) {
    auto it = cache.lower_bound(key);
    if (it == cache.end() || it->first != key) it = cache.emplace_hint(it, std::string(key), Slot{});
    Slot& slot = it->second;
    // A new change gets its own tries.
    slot.refusals = 0;
    if (!slot.dirty) {
      if (dirty.empty()) firstDirty = SteadyClock::now();
      slot.dirty = true;
      dirty.push_back(it);
    }
    return slot;
  }
};

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const fs::path& dataDir, SqlitePrefOptions options) {
  auto impl = std::make_unique<Impl>();
  impl->file = dataDir / kFileName;
  impl->options = options;
  std::error_code ec;
  if (options.noStorage) {
    Log::Error("prefs: this platform has no lasting storage for " + impl->file.string() +
               "; this run's progress will not be saved");
    impl->NotSaved();
    return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(std::move(impl)));
  }
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("prefs: cannot create the data folder " + dataDir.string() + " (" + ec.message() +
               "); this run's progress will not be saved");
    impl->NotSaved();
  } else {
    impl->OpenFile();
  }
  return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(std::move(impl)));
}

void SqlitePrefStore::SetFlushObserver(FlushObserver observer) { Observer() = std::move(observer); }

SqlitePrefStore::SqlitePrefStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlitePrefStore::~SqlitePrefStore() { Close(); }

std::vector<std::string> SqlitePrefStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, slot] : impl_->cache) {
    if (slot.present) keys.push_back(key);
  }
  return keys;
}

void SqlitePrefStore::DeleteKey(std::string_view key) {
  // Marked even when not cached: it may be a row that Load skipped.
  Slot& slot = impl_->MarkDirty(key);
  slot.present = false;
  slot.value = 0;
}

void SqlitePrefStore::Flush() { impl_->Flush(); }

void SqlitePrefStore::Poll() {
  if (impl_->dirty.empty()) return;
  if (SteadyClock::now() - impl_->firstDirty >= impl_->options.flushAfter) impl_->Flush();
}

void SqlitePrefStore::Close() {
  impl_->Flush();
  impl_->CloseDb();
}

const fs::path& SqlitePrefStore::File() const { return impl_->file; }
bool SqlitePrefStore::IsOpen() const { return impl_->db != nullptr; }
bool SqlitePrefStore::HasUnflushedWrites() const { return !impl_->dirty.empty(); }
bool SqlitePrefStore::ReadOnly() const { return impl_->readOnly; }
std::string SqlitePrefStore::Notice() const { return impl_->notice; }

const PrefValue* SqlitePrefStore::Find(std::string_view key) const {
  auto it = impl_->cache.find(key);
  if (it == impl_->cache.end() || !it->second.present) return nullptr;
  return &it->second.value;
}

PrefValue& SqlitePrefStore::WriteSlot(std::string_view key) {
  Slot& slot = impl_->MarkDirty(key);
  slot.present = true;
  return slot.value;
}

fs::path DefaultDataDir(const fs::path& platformFolder) {
  fs::path dir = platformFolder;
  if (dir.empty()) {
    fs::path base;
    // Relative XDG paths are to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
      base = xdg;
    } else {
      const char* home = std::getenv("HOME");
      if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
      }
      base = home ? fs::path(home) / ".local" / "share" : fs::path(".");
    }
    dir = base / "dinoscope";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("prefs: cannot create the data folder " + dir.string() + " (" + ec.message() + ")");
  return dir;
}

}  // namespace rt
