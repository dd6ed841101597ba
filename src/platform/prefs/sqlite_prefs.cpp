// The SQLite preference store: cache and dirty list, flushes in one transaction, damaged files moved aside.
#include "platform/prefs/sqlite_prefs.h"

#include <pwd.h>
#include <sqlite3.h>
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
};
using Cache = std::map<std::string, Slot, std::less<>>;

// A damaged file is moved aside; any other failure (permissions, a full disk) leaves the
// file where it is, as it may well be fine.
enum class OpenStatus { kOk, kDamaged, kFailed };
struct OpenResult {
  OpenStatus status;
  std::string reason;
};

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

}  // namespace

struct SqlitePrefStore::Impl {
  fs::path file;
  SqlitePrefOptions options;
  Cache cache;
  std::vector<Cache::iterator> dirty;  // slots changed since the last flush
  SteadyClock::time_point firstDirty;  // when the oldest of them changed
  bool flushFailing = false;           // the last flush failed and said so
  bool warnedNotOpen = false;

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
    return {IsDamage(rc) ? OpenStatus::kDamaged : OpenStatus::kFailed, std::move(reason)};
  }

  int Prepare(const char* sql, sqlite3_stmt** stmt) { return sqlite3_prepare_v2(db, sql, -1, stmt, nullptr); }

  OpenResult TryOpen() {
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);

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
    return Load();
  }

  OpenResult Load() {
    sqlite3_stmt* select = nullptr;
    int rc = Prepare("SELECT key, value FROM prefs", &select);
    if (rc != SQLITE_OK) return Fail((rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc, Error());
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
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
    std::string error = rc == SQLITE_DONE ? "" : Error();
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return Fail(rc, error);
    return {OpenStatus::kOk, ""};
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

  void OpenFile() {
    OpenResult result = TryOpen();
    if (result.status == OpenStatus::kDamaged) {
      fs::path aside;
      std::string error;
      if (!MoveAside(aside, error)) {
        Log::Error("prefs: " + file.string() + " is damaged (" + result.reason + ") and could not be moved aside (" +
                   error + "); this run's progress will not be saved");
        warnedNotOpen = true;
        return;
      }
      Log::Error("prefs: " + file.string() + " is damaged (" + result.reason + "); moved it aside to " +
                 aside.string() + " and started a fresh store");
      result = TryOpen();
    }
    if (result.status != OpenStatus::kOk) {
      Log::Error("prefs: cannot open " + file.string() + " (" + result.reason +
                 "); this run's progress will not be saved");
      warnedNotOpen = true;
    }
  }

  // Runs a prepared statement that returns no rows; leaves it reset.
  bool Run(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) error = Error();
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }

  bool WriteDirty(std::string& error) {
    if (!Run(begin, error)) return false;
    for (const auto& it : dirty) {
      const std::string& key = it->first;
      const Slot& slot = it->second;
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
      if (!Run(stmt, error)) return false;
    }
    return Run(commit, error);
  }

  void Flush() {
    if (dirty.empty()) return;
    if (!db) {
      if (!warnedNotOpen) {
        Log::Warning("prefs: " + file.string() + " is not open; changes are kept in memory only");
        warnedNotOpen = true;
      }
      firstDirty = SteadyClock::now();
      return;
    }
    std::string error;
    if (!WriteDirty(error)) {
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
    for (const auto& it : dirty) {
      if (it->second.present) {
        it->second.dirty = false;
      } else {
        cache.erase(it);
      }
    }
    dirty.clear();
    if (flushFailing) Log::Info("prefs: saving to " + file.string() + " works again");
    flushFailing = false;
  }

  Slot& MarkDirty(std::string_view key) {
    auto it = cache.lower_bound(key);
    if (it == cache.end() || it->first != key) it = cache.emplace_hint(it, std::string(key), Slot{});
    Slot& slot = it->second;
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
  fs::create_directories(dataDir, ec);
  if (ec) {
    Log::Error("prefs: cannot create the data folder " + dataDir.string() + " (" + ec.message() +
               "); this run's progress will not be saved");
    impl->warnedNotOpen = true;
  } else {
    impl->OpenFile();
  }
  return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(std::move(impl)));
}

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

fs::path DefaultDataDir() {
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
  fs::path dir = base / "dinoscope";
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) Log::Error("prefs: cannot create the data folder " + dir.string() + " (" + ec.message() + ")");
  return dir;
}

}  // namespace rt
