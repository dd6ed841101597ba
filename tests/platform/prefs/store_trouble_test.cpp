// The on-disk store when the file pushes back: locked by another process, refusing a key, full, read-only, newer.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/prefs/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

// Reads raw bytes, so that two calls can show whether a file changed at all. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts lines, not occurrences: each comparison adds 0 or 1, however often the text appears in
// that line.
int LogLinesWith(const std::string& text) {
  int count = 0;
  for (const std::string& line : Log::Lines()) count += line.find(text) != std::string::npos;
  return count;
}

// A second connection to the store's file, as another process (or a sqlite3 shell) has.
class OtherConnection {
 public:
  // sqlite3_open creates a missing file, so a test can also use this class to lay down a database
  // before any store opens it.
  explicit OtherConnection(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  }
  ~OtherConnection() { sqlite3_close(db_); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  void Exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
      // The message belongs to SQLite, so it is copied before it is freed and the copy goes into
      // the exception.
      const std::string error = message ? message : "?";
      sqlite3_free(message);
      throw std::runtime_error(sql + ": " + error);
    }
  }
  // The first column of the first row, as text; "(none)" when there is no row.
  std::string Query(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    std::string out = "(none)";
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      // SQLite converts the column to text, so an integer 2500 comes back as "2500". The pointer
      // is valid only until the statement is finalized, hence the copy into out before that.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      out = text ? text : "NULL";
    }
    sqlite3_finalize(stmt);
    return out;
  }
  std::string Value(const std::string& key) { return Query("SELECT value FROM prefs WHERE key = '" + key + "'"); }

 private:
  sqlite3* db_ = nullptr;
};

// Each test opens its own store, because the options and the state of the file beforehand differ
// from test to test.
class StoreTrouble : public ::testing::Test {
 protected:
  void SetUp() override { Log::Clear(); }
  fs::path File() const { return dir_.path() / SqlitePrefStore::kFileName; }
  TempDir dir_;
};

TEST_F(StoreTrouble, AFlushWaitsForAnotherProcessToLetGoOfTheFile) {
  // With an hour before a flush falls due by itself, the explicit Flush() below is what meets the
  // lock.
  auto store = SqlitePrefStore::Open(dir_.path(), {.flushAfter = std::chrono::hours(1)});
  store->SetInt("Earnings", 2500);
  OtherConnection other(File());
  // BEGIN IMMEDIATE takes the write lock at once, without changing any data; COMMIT gives it back.
  other.Exec("BEGIN IMMEDIATE");
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(150));
    other.Exec("COMMIT");
  });
  store->Flush();
  // Join before using other again: until then the thread may still be working on that connection.
  release.join();
  EXPECT_FALSE(store->HasUnflushedWrites());
  EXPECT_EQ(other.Value("Earnings"), "2500");
  // Waiting for a lock that is released in time counts as normal and leaves no line in the log.
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(StoreTrouble, ALockHeldPastTheTimeoutFailsTheFlushOnceAndLosesNothing) {
  // The lock is held throughout the loop, so a short timeout makes each of the three flushes give
  // up after about 50 ms.
  auto store =
      SqlitePrefStore::Open(dir_.path(), {.flushAfter = std::chrono::hours(1), .busyTimeout = milliseconds(50)});
  OtherConnection other(File());
  other.Exec("BEGIN IMMEDIATE");
  for (int save = 1; save <= 3; ++save) {
    store->SetInt("save" + std::to_string(save), save);
    store->Flush();
  }
  EXPECT_TRUE(store->HasUnflushedWrites());
  // Three flushes failed but one line was logged: a failure is reported when it starts, not at
  // each retry.
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(LogLinesWith("could not save to " + File().string() + " (database is locked); will retry"), 1);

  other.Exec("COMMIT");
  // One flush after the lock is gone must save all three keys, including those whose own flush
  // failed.
  store->Flush();
  EXPECT_FALSE(store->HasUnflushedWrites());
  EXPECT_EQ(LogLinesWith("works again"), 1);
  for (int save = 1; save <= 3; ++save) EXPECT_EQ(other.Value("save" + std::to_string(save)), std::to_string(save));
}

// Files that refuse the change to "Bad" but take every other key.
struct Refusal {
  const char* what;
  const char* sql;
};
// The refusals differ in what they undo. ABORT and a failed CHECK cancel just the statement and
// leave the transaction open; ROLLBACK ends the transaction, so the other keys written in the same
// flush are lost from it and have to be written again.
const Refusal kRefusals[] = {
    {"trigger that aborts the statement",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
     "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Bad' BEGIN SELECT RAISE(ABORT, 'no'); END;"},
    {"trigger that rolls back the transaction",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
     "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Bad' BEGIN SELECT RAISE(ROLLBACK, 'no'); END;"},
    {"check constraint",
     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL CHECK (key <> 'Bad')) WITHOUT ROWID;"},
};

TEST_F(StoreTrouble, AKeyTheFileRefusesIsTriedAFewTimesAndNeverBlocksTheOthers) {
  for (const Refusal& refusal : kRefusals) {
    SCOPED_TRACE(refusal.what);
    TempDir dir;
    const fs::path file = dir.path() / SqlitePrefStore::kFileName;
    // The temporary connection closes at the end of this statement, before the store opens the
    // file.
    OtherConnection(file).Exec(refusal.sql);
    // SetUp() clears the log once per test, but the counts below are per refusal.
    Log::Clear();

    auto store = SqlitePrefStore::Open(dir.path(), {.flushAfter = std::chrono::hours(1)});
    ASSERT_TRUE(store->IsOpen());
    OtherConnection other(file);
    for (int flush = 1; flush <= SqlitePrefStore::kMaxRefusals; ++flush) {
      store->SetInt("Earnings", 100 * flush);
      // "Bad" is set once; in later rounds the store itself brings it back, because the change is
      // still pending.
      if (flush == 1) store->SetInt("Bad", 1);
      // Both values change in each round ("true" then "false", 100 then 200), so finding the new
      // ones in the file proves that this very flush saved them.
      store->SetString("Gun2", flush % 2 ? "true" : "false");
      store->Flush();
      EXPECT_EQ(other.Value("Earnings"), std::to_string(100 * flush)) << "flush " << flush;
      EXPECT_EQ(other.Value("Gun2"), flush % 2 ? "true" : "false");
      EXPECT_EQ(other.Value("Bad"), "(none)");
      // "Bad" alone keeps the store unflushed. At refusal number kMaxRefusals the store drops the
      // change, and nothing is pending any more.
      EXPECT_EQ(store->HasUnflushedWrites(), flush < SqlitePrefStore::kMaxRefusals) << "flush " << flush;
    }
    // One flush more, to show that a change once given up is neither tried nor logged again.
    store->Flush();
    EXPECT_EQ(LogLinesWith("refused the change to \"Bad\""), 1);
    EXPECT_EQ(LogLinesWith("gave up saving \"Bad\""), 1);
    EXPECT_EQ(Log::Lines().size(), 2u);
    EXPECT_EQ(store->GetInt("Bad"), 1);  // kept for this run
  }
}

// Records each connection SQLite opens in this process, so a test can reach the store's.
sqlite3* g_lastOpened = nullptr;
// SQLite calls this for each new connection while it is registered; returning SQLITE_OK lets the
// opening go on.
int RecordConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  g_lastOpened = db;
  return SQLITE_OK;
}

TEST_F(StoreTrouble, AfterADiskFullTheWritesLandAndTheLogIsCheckpointed) {
  // The cast is needed because the registration function takes a plain void function pointer,
  // though SQLite calls it with the three arguments above.
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(RecordConnection));
  auto store = SqlitePrefStore::Open(dir_.path(), {.flushAfter = std::chrono::hours(1)});
  // Unregister at once, so that connections opened later do not replace the recorded one.
  sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(RecordConnection));
  ASSERT_NE(g_lastOpened, nullptr);
  // Borrowed from the store, which closes it: do not use it after store.reset() below.
  sqlite3* const connection = g_lastOpened;
  // The file may not grow past its present size: the disk is full.
  ASSERT_EQ(sqlite3_exec(connection, "PRAGMA max_page_count=1", nullptr, nullptr, nullptr), SQLITE_OK);

  // Forty values of 400 bytes make 16,000 bytes, more than the pages the file already has can
  // take.
  for (int k = 0; k < 40; ++k) store->SetString("key" + std::to_string(k), std::string(400, 'a' + k % 26));
  store->Flush();
  // The second failing flush must not add a second line to the log.
  store->Flush();
  EXPECT_TRUE(store->HasUnflushedWrites());
  EXPECT_EQ(LogLinesWith("could not save"), 1);
  EXPECT_EQ(LogLinesWith("disk is full"), 1);

  ASSERT_EQ(sqlite3_exec(connection, "PRAGMA max_page_count=1000000", nullptr, nullptr, nullptr), SQLITE_OK);
  store->Flush();
  EXPECT_FALSE(store->HasUnflushedWrites());
  EXPECT_EQ(LogLinesWith("works again"), 1);
  // An ordinary checkpoint leaves the -wal file at its length; a size of 0 means it was also
  // truncated, so the log that grew during the trouble does not stay behind.
  EXPECT_EQ(fs::file_size(File().string() + "-wal"), 0u);
  store->SetInt("Earnings", 5);
  store->Flush();
  // Two lines for the whole run, one for the failure and one for the recovery; the ordinary flush
  // after them adds none.
  EXPECT_EQ(Log::Lines().size(), 2u);

  store.reset();
  auto reopened = SqlitePrefStore::Open(dir_.path());
  for (int k = 0; k < 40; ++k) EXPECT_EQ(reopened->GetString("key" + std::to_string(k)).size(), 400u);
  EXPECT_EQ(reopened->GetInt("Earnings"), 5);
}

// The values every read-only case expects. With `leaveWal`, the files are copied while
// the store is still open, as a crash leaves them: the values are still in the -wal.
void WriteStore(const fs::path& dir, bool leaveWal = false) {
  TempDir scratch;
  // The crash case works in scratch, so that closing the store at the end tidies up there and
  // leaves the copies in dir as they were.
  const fs::path at = leaveWal ? scratch.path() : dir;
  auto store = SqlitePrefStore::Open(at);
  store->SetInt("Earnings", 7000);
  store->SetString("Gun4", "true");
  store->SetString("spinTime", "3/14/2025 9:26:53 AM");
  store->Flush();
  // Returning closes the store, which leaves its values in the main file.
  if (!leaveWal) return;
  // The empty suffix stands for the database file itself. All three are copied while the store is
  // open, since closing it would move the -wal contents into the main file.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    const std::string name = std::string(SqlitePrefStore::kFileName) + suffix;
    fs::copy_file(at / name, dir / name);
  }
}

// Everything a read-only store promises once it is open: the file's values, one line at
// open, writes in memory only, and the file's bytes untouched.
void ExpectReadOnlyRun(const fs::path& dir, SqlitePrefOptions options, const std::string& why) {
  const fs::path file = dir / SqlitePrefStore::kFileName;
  // Taken before the store opens, so that a change made by opening alone would show up as well.
  const std::string before = ReadFile(file);
  Log::Clear();
  auto store = SqlitePrefStore::Open(dir, options);
  EXPECT_TRUE(store->ReadOnly());
  EXPECT_FALSE(store->Notice().empty());
  // ASSERT rather than EXPECT, because the next check reads Lines()[0]. It leaves this helper
  // only, not the test that called it.
  ASSERT_EQ(Log::Lines().size(), 1u);
  EXPECT_NE(Log::Lines()[0].find(file.string() + " is read-only (" + why + "); loaded its values"), std::string::npos)
      << Log::Lines()[0];
  EXPECT_EQ(store->GetInt("Earnings"), 7000);
  EXPECT_EQ(store->GetString("Gun4"), "true");
  EXPECT_EQ(store->GetString("spinTime"), "3/14/2025 9:26:53 AM");

  store->SetInt("Earnings", 9000);
  store->DeleteKey("Gun4");
  // Repeated flushes and polls must neither write nor log again; the changes simply stay pending.
  for (int i = 0; i < 3; ++i) {
    store->Flush();
    store->Poll();
  }
  EXPECT_EQ(store->GetInt("Earnings"), 9000);
  EXPECT_FALSE(store->HasKey("Gun4"));
  EXPECT_TRUE(store->HasUnflushedWrites());
  // The destructor flushes too, so the log and the file are compared after it has run.
  store.reset();
  EXPECT_EQ(Log::Lines().size(), 1u);
  EXPECT_EQ(ReadFile(file), before);
}

TEST_F(StoreTrouble, AStoreOpenedForReadingOnlyLoadsEverythingAndWritesNothing) {
  WriteStore(dir_.path());
  ExpectReadOnlyRun(dir_.path(), {.readOnly = true}, "opened for reading only");
  // A normal opening afterwards finds 7000, not the 9000 that the read-only run held in memory.
  auto again = SqlitePrefStore::Open(dir_.path());
  EXPECT_FALSE(again->ReadOnly());
  EXPECT_EQ(again->GetInt("Earnings"), 7000);
}

// Root writes through any permission, so this runs only as an ordinary user.
TEST_F(StoreTrouble, PermissionsThatForbidWritingAreFoundAtOpen) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files and folders";
  struct Case {
    const char* what;
    bool lockFolder;
    bool leaveWal;
    const char* why;
  };
  for (const Case& c : {Case{"read-only file", false, false, "the file cannot be written"},
                        Case{"read-only folder", true, false, "the folder cannot be written"},
                        Case{"read-only folder after a crash", true, true, "the folder cannot be written"}}) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteStore(dir.path(), c.leaveWal);
    // Locking the folder leaves the file's own mode alone but stops SQLite from creating the -wal
    // and -shm files beside it.
    const fs::path locked = c.lockFolder ? dir.path() : dir.path() / SqlitePrefStore::kFileName;
    chmod(locked.c_str(), c.lockFolder ? 0555 : 0444);
    ExpectReadOnlyRun(dir.path(), {}, c.why);
    // Give the permission back, or TempDir could not delete what is inside a locked folder.
    chmod(locked.c_str(), c.lockFolder ? 0755 : 0644);
  }
}

TEST_F(StoreTrouble, AStoreFromANewerVersionIsReadAndNeverWritten) {
  {
    // The inner block closes this connection before the store opens the file.
    OtherConnection newer(File());
    newer.Exec(
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, changed INTEGER) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('Earnings', 7000, 11), ('Gun4', 'true', 12), ('spinTime', '3/14/2025 9:26:53 AM', "
        "13);"
        "PRAGMA user_version = 9;");
  }
  ExpectReadOnlyRun(dir_.path(), {},
                    "saved by a newer version of the game: store version 9, this one writes " +
                        std::to_string(SqlitePrefStore::kSchemaVersion));
  EXPECT_NE(SqlitePrefStore::Open(dir_.path())->Notice().find("newer version"), std::string::npos);
  // The changed column is unknown to this store, so finding 11, 12 and 13 still there shows that
  // no row was rewritten.
  EXPECT_EQ(OtherConnection(File()).Query("SELECT group_concat(changed) FROM prefs"), "11,12,13");
}

TEST_F(StoreTrouble, TheStoreKeepsItsVersionAndAnOlderStoreGainsIt) {
  {
    // As every store was written before it kept a version.
    OtherConnection older(File());
    // No user_version is set here, so SQLite reports 0 for this file.
    older.Exec(
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
        "INSERT INTO prefs VALUES ('Earnings', 7000), ('Gun4', 'true');");
  }
  {
    auto store = SqlitePrefStore::Open(dir_.path());
    EXPECT_FALSE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("Earnings"), 7000);
    EXPECT_EQ(store->GetString("Gun4"), "true");
    // No Flush() here: leaving the block destroys the store, and that saves 7100.
    store->SetInt("Earnings", 7100);
  }
  OtherConnection after(File());
  EXPECT_EQ(after.Query("PRAGMA user_version"), std::to_string(SqlitePrefStore::kSchemaVersion));
  EXPECT_EQ(after.Value("Earnings"), "7100");
  EXPECT_EQ(after.Value("Gun4"), "true");
  EXPECT_TRUE(Log::Lines().empty());

  TempDir fresh;
  // Opened and closed without a single write, yet the new file must already carry the version.
  SqlitePrefStore::Open(fresh.path());
  EXPECT_EQ(OtherConnection(fresh.path() / SqlitePrefStore::kFileName).Query("PRAGMA user_version"),
            std::to_string(SqlitePrefStore::kSchemaVersion));
}

}  // namespace
}  // namespace rt

namespace rt {
namespace {

// The data folder removed, or the file swapped for a folder or another store, while the game
// runs: the next flush finds the path no longer holds the file it has open, writes the whole
// store to a new file there (or says it cannot), logs it once and shows the notice.
TEST(StoreVanishing, AFlushAfterTheFileIsGoneWritesTheWholeStoreAnew) {
  TempDir dir;
  // The store lives in a subfolder, so it can be removed and made again while TempDir's own folder
  // stays.
  const fs::path data = dir.path() / "data", file = data / SqlitePrefStore::kFileName;
  enum class Then { Removed, AnotherStore, AFolder };
  for (const Then then : {Then::Removed, Then::AnotherStore, Then::AFolder}) {
    SCOPED_TRACE(static_cast<int>(then));
    Log::Clear();
    fs::remove_all(data);
    auto store = SqlitePrefStore::Open(data);
    store->SetInt("Earnings", 2500);
    store->SetString("Gun1", "unlocked");
    // These two values are now saved and no longer pending. Once the folder is gone they exist
    // only in memory, so a flush that wrote just the pending changes would lose them.
    store->Flush();
    // An open file survives the removal of its name, so the store could go on writing to it
    // without an error; it has to compare the path with the file it holds.
    fs::remove_all(data);
    if (then == Then::AnotherStore) {
      // This store closes at the end of the block and leaves a valid file with "Earnings" 5 and
      // "Stranger" at the same path.
      auto other = SqlitePrefStore::Open(data);
      other->SetInt("Stranger", 1);
      other->SetInt("Earnings", 5);
    }
    // Makes a folder at the path of the file itself, where no database can be opened.
    if (then == Then::AFolder) fs::create_directories(file);
    store->SetInt("Staglevel", 3);
    store->Flush();
    store->SetInt("Staglevel", 4);
    // The second flush after the loss checks that the event is logged once, and that saving goes
    // on in the new file where there is one.
    store->Flush();
    EXPECT_EQ(LogLinesWith("is no longer the file the game opened"), 1);
    EXPECT_EQ(store->GetInt("Earnings"), 2500);
    if (then == Then::AFolder) {
      EXPECT_EQ(LogLinesWith("a new one cannot be written there"), 1);
      EXPECT_EQ(store->Notice(), "Progress is not saved: the save file cannot be opened");
      EXPECT_EQ(store->GetInt("Staglevel"), 4);
      // Nothing was saved in this case, so there is no file to open again.
      continue;
    }
    EXPECT_EQ(store->Notice(), "The save file was removed while the game ran; it has been written again");
    store.reset();
    auto again = SqlitePrefStore::Open(data);
    // "Stranger" is absent and "Earnings" is 2500, not 5: the running store replaces what it finds
    // there instead of merging with it.
    EXPECT_EQ(again->Keys(), (std::vector<std::string>{"Earnings", "Gun1", "Staglevel"}));
    EXPECT_EQ(again->GetInt("Earnings"), 2500);
    EXPECT_EQ(again->GetString("Gun1"), "unlocked");
    EXPECT_EQ(again->GetInt("Staglevel"), 4);
  }
}

}  // namespace
}  // namespace rt
