// The on-disk store: when writes reach the disk, surviving a killed process, damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/prefs/temp_dir.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty string, so a check against expected bytes fails
  // rather than crashes.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the caller opens a store on it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  // The cast keeps the low 8 bits of each number. The generator's sequence is fixed by the
  // standard, so one seed gives the same bytes on every run.
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

// Lines of the log that mention `text`.
int LogLinesWith(const std::string& text) {
  int count = 0;
  // Counts lines, not occurrences: a line holding `text` twice adds 1.
  for (const std::string& line : Log::Lines()) count += line.find(text) != std::string::npos;
  return count;
}

class SqlitePrefs : public ::testing::Test {
 protected:
  // The log outlives a single test, so it is emptied here; the checks for exactly one line would
  // otherwise count lines from earlier tests.
  void SetUp() override { Log::Clear(); }
  fs::path File() const { return dir_.path() / SqlitePrefStore::kFileName; }
  TempDir dir_;
};

TEST_F(SqlitePrefs, PollFlushesOnlyOnceTheOldestWriteIsOldEnough) {
  auto patient = SqlitePrefStore::Open(dir_.path(), {.flushAfter = std::chrono::hours(1)});
  patient->SetInt("Earnings", 6000);
  patient->Poll();
  EXPECT_TRUE(patient->HasUnflushedWrites());
  // A second store on the same folder sees only what reached the disk, so the missing key proves
  // that Poll left the write pending.
  EXPECT_FALSE(SqlitePrefStore::Open(dir_.path())->HasKey("Earnings"));

  // With an age limit of zero any write is old enough at once, so the first Poll flushes it.
  auto eager = SqlitePrefStore::Open(dir_.path(), {.flushAfter = std::chrono::seconds(0)});
  eager->SetInt("FX", 1);
  eager->Poll();
  EXPECT_FALSE(eager->HasUnflushedWrites());
  EXPECT_EQ(SqlitePrefStore::Open(dir_.path())->GetInt("FX"), 1);
}

TEST_F(SqlitePrefs, AfterCloseReadsStillWorkAndLaterWritesStayInMemory) {
  auto store = SqlitePrefStore::Open(dir_.path());
  store->SetInt("PlayerGuns", 3);
  store->Close();
  EXPECT_FALSE(store->IsOpen());
  EXPECT_EQ(store->GetInt("PlayerGuns"), 3);

  store->SetInt("PlayerGuns", 4);
  EXPECT_EQ(store->GetInt("PlayerGuns"), 4);
  store->Flush();
  // Both the write and the Flush come after Close, yet the warning may appear only once.
  EXPECT_EQ(LogLinesWith("changes are kept in memory only"), 1);
  // The disk keeps the 3 written before Close; the 4 lived only in the closed store's memory.
  EXPECT_EQ(SqlitePrefStore::Open(dir_.path())->GetInt("PlayerGuns"), 3);
}

TEST_F(SqlitePrefs, AFolderThatCannotHoldAStoreStillGivesAWorkingStore) {
  // The path names an ordinary file, so no store file can be created beneath it. The last check
  // makes sure that file is left as it was.
  const fs::path blocked = dir_.path() / "file-not-folder";
  WriteFile(blocked, "x");
  auto store = SqlitePrefStore::Open(blocked);
  EXPECT_FALSE(store->IsOpen());
  EXPECT_EQ(LogLinesWith("progress will not be saved"), 1);
  store->SetString("Gun1", "true");
  EXPECT_EQ(store->GetString("Gun1"), "true");
  EXPECT_EQ(ReadFile(blocked), "x");
}

TEST_F(SqlitePrefs, WithoutLastingStorageTheStorePlaysOnInMemoryWithTheNotice) {
  SqlitePrefOptions options;
  options.noStorage = true;
  auto store = SqlitePrefStore::Open(dir_.path() / "saves", options);
  EXPECT_FALSE(store->IsOpen());
  EXPECT_TRUE(store->ReadOnly());
  EXPECT_EQ(store->Notice(), "Progress is not saved: the save file cannot be opened");
  EXPECT_EQ(LogLinesWith("progress will not be saved"), 1);
  store->SetInt("cash", 250);
  store->Flush();
  EXPECT_EQ(store->GetInt("cash"), 250);
  // The folder did not exist before, so this shows that opening, writing and flushing created
  // nothing on disk.
  EXPECT_FALSE(fs::exists(dir_.path() / "saves"));
}

// A forked child that runs a body and never returns into the test runner. It is killed
// at the latest when this goes out of scope, so a failed check leaves no process behind.
class Child {
 public:
  // fork() runs in the initialiser, so both processes go through this body: the child sees pid_ 0,
  // the parent sees the child's id and skips the block.
  template <typename Body>
  explicit Child(Body body) : pid_(fork()) {
    if (pid_ == 0) {
      Log::SetEcho(false);
      body();
      // _exit skips static destructors and the flushing of stdio buffers copied from the parent,
      // which would otherwise run or print twice.
      _exit(0);
    }
  }
  ~Child() { Kill(); }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // SIGKILL and wait; true when the signal is what ended the child.
  bool Kill() {
    // Covers a failed fork (-1) and a child already reaped. The guard matters because kill() with
    // 0 or -1 signals a whole group of processes instead of one.
    if (pid_ <= 0) return false;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Makes a second call do nothing, so the destructor is harmless after an explicit Kill.
    pid_ = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }

 private:
  pid_t pid_;
};

TEST_F(SqlitePrefs, WhatAFlushReturnedForSurvivesAKill) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  Child child([&] {
    auto store = SqlitePrefStore::Open(dir_.path());
    store->SetInt("Earnings", 4321);
    store->SetString("Gun3", "true");
    store->Flush();
    store->SetInt("Earnings", 1);  // never flushed
    char done = 1;
    (void)!write(ready[1], &done, 1);
    // Keeps the store alive until the signal comes; returning from the body would destroy it and
    // might write the unflushed 1.
    for (;;) pause();
  });
  char done = 0;
  // Blocks until the child's byte arrives, which is sent after Flush has returned and the
  // unflushed write has been made.
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  ASSERT_TRUE(child.Kill()) << "the child ended by itself";
  close(ready[0]);
  close(ready[1]);

  auto store = SqlitePrefStore::Open(dir_.path());
  EXPECT_TRUE(store->IsOpen());
  EXPECT_EQ(store->GetInt("Earnings"), 4321);
  EXPECT_EQ(store->GetString("Gun3"), "true");
}

// The child writes batch after batch: every key gets the batch number, then one flush.
// Killed at any moment, the store must open cleanly and hold one whole batch, at least
// the last one the child reported as flushed.
TEST_F(SqlitePrefs, AKillInTheMiddleOfWritingLeavesAStoreThatOpensWithWholeBatches) {
  constexpr int kKeys = 40;
  // All rounds share one folder, so each child carries on from the batch the last kill left.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    Child child([&] {
      close(reports[0]);
      auto store = SqlitePrefStore::Open(dir_.path());
      for (int batch = store->GetInt("batch") + 1;; ++batch) {
        for (int k = 0; k < kKeys; ++k) store->SetInt("k" + std::to_string(k), batch);
        // The length changes with the batch, so text from another batch shows up: batch 3001 gives
        // 1 character, batch 3002 gives 2.
        store->SetString("text", std::string(static_cast<size_t>(batch % 3000), 'x'));
        store->SetInt("batch", batch);
        store->Flush();
        (void)!write(reports[1], &batch, sizeof batch);
      }
    });
    // With the parent's copy of the write end closed, the child's death ends the pipe, and the
    // draining loop below stops instead of blocking.
    close(reports[1]);
    // Round 0 kills at once, perhaps before the file exists; later rounds let it run a while.
    int lastReported = 0;
    if (round > 0) {
      ASSERT_EQ(read(reports[0], &lastReported, sizeof lastReported), static_cast<ssize_t>(sizeof lastReported));
      // Waits from 1.7 ms in round 1 to 18.7 ms in round 11, so the kills land at different points
      // of the writing.
      std::this_thread::sleep_for(std::chrono::microseconds(round * 1700));
    }
    ASSERT_TRUE(child.Kill()) << "the child ended by itself";
    for (int batch = 0; read(reports[0], &batch, sizeof batch) == static_cast<ssize_t>(sizeof batch);) {
      lastReported = batch;
    }
    close(reports[0]);

    Log::Clear();
    auto store = SqlitePrefStore::Open(dir_.path());
    ASSERT_TRUE(store->IsOpen());
    EXPECT_EQ(LogLinesWith("damaged"), 0);
    const int batch = store->GetInt("batch");
    // The store may be ahead of the last report, because the kill can fall between a flush and its
    // report.
    EXPECT_GE(batch, lastReported);
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(store->GetInt("k" + std::to_string(k)), batch) << "key k" << k;
    EXPECT_EQ(store->GetString("text").size(), static_cast<size_t>(batch % 3000));
  }
}

// A store with enough keys to span many pages of the file.
void WriteBigStore(const fs::path& dir) {
  auto store = SqlitePrefStore::Open(dir);
  // Values come to 600 * 120 = 72,000 bytes. Nothing is flushed explicitly, so the data reaches
  // the file by the time the store is destroyed on return.
  for (int k = 0; k < 600; ++k) store->SetString("key" + std::to_string(k), std::string(120, 'a' + k % 26));
}

struct Damage {
  const char* what;
  void (*apply)(const fs::path& file);
};

const Damage kDamages[] = {
    {"garbage bytes", [](const fs::path& file) { WriteFile(file, RandomBytes(8192, 1)); }},
    {"truncated database",
     [](const fs::path& file) {
       WriteBigStore(file.parent_path());
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"pages overwritten behind an intact header",
     [](const fs::path& file) {
       WriteBigStore(file.parent_path());
       std::string bytes = ReadFile(file);
       // An SQLite file starts with a 100-byte header. The noise covers exactly the rest, so
       // header and file size stay valid and only the page contents are wrong.
       const std::string noise = RandomBytes(bytes.size() - 100, 2);
       bytes.replace(100, noise.size(), noise);
       WriteFile(file, bytes);
     }},
};

TEST_F(SqlitePrefs, ADamagedFileIsMovedAsideAndAFreshStoreStarts) {
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.what);
    TempDir dir;
    const fs::path file = dir.path() / SqlitePrefStore::kFileName;
    damage.apply(file);
    // Taken before Open, which moves the file away; the copy set aside must match it byte for
    // byte.
    const std::string damaged = ReadFile(file);
    Log::Clear();

    auto store = SqlitePrefStore::Open(dir.path());
    ASSERT_TRUE(store->IsOpen());
    EXPECT_EQ(LogLinesWith(file.string() + " is damaged"), 1);
    EXPECT_EQ(LogLinesWith("moved it aside to " + file.string() + ".corrupt-1"), 1);
    EXPECT_EQ(ReadFile(fs::path(file.string() + ".corrupt-1")), damaged);
    EXPECT_TRUE(store->Keys().empty());

    store->SetInt("Earnings", 10000);
    store.reset();
    Log::Clear();
    EXPECT_EQ(SqlitePrefStore::Open(dir.path())->GetInt("Earnings"), 10000);
    EXPECT_EQ(LogLinesWith("damaged"), 0);
  }
}

TEST_F(SqlitePrefs, EveryDamagedFileKeepsItsOwnPlaceAside) {
  WriteFile(File(), "first");
  SqlitePrefStore::Open(dir_.path());
  // Replaces whatever the first Open left at this path, so the second Open finds damage again
  // while the .corrupt-1 name is already taken.
  WriteFile(File(), "second");
  SqlitePrefStore::Open(dir_.path());
  EXPECT_EQ(ReadFile(File().string() + ".corrupt-1"), "first");
  EXPECT_EQ(ReadFile(File().string() + ".corrupt-2"), "second");
}

class DataDir : public ::testing::Test {
 protected:
  // The environment belongs to the whole process, so both variables are saved before a test
  // changes them.
  void SetUp() override {
    Remember("XDG_DATA_HOME");
    Remember("HOME");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  void Remember(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // Copies the text, since a later setenv may invalidate the pointer, and keeps "unset" apart
    // from "set but empty" so that TearDown can restore either.
    saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  TempDir dir_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DataDir, FollowsXdgDataHomeElseTheHomeFolder) {
  const fs::path xdg = dir_.path() / "xdg";
  setenv("XDG_DATA_HOME", xdg.c_str(), 1);
  setenv("HOME", (dir_.path() / "home").c_str(), 1);
  EXPECT_EQ(DefaultDataDir(), xdg / "dinoscope");
  EXPECT_TRUE(fs::is_directory(xdg / "dinoscope"));

  // Unset or relative XDG paths are ignored.
  for (const char* value : {"", "relative/path"}) {
    setenv("XDG_DATA_HOME", value, 1);
    EXPECT_EQ(DefaultDataDir(), dir_.path() / "home" / ".local" / "share" / "dinoscope");
  }
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), dir_.path() / "home" / ".local" / "share" / "dinoscope");
  EXPECT_TRUE(fs::is_directory(dir_.path() / "home" / ".local" / "share" / "dinoscope"));
}

// A platform's own per-app folder (Android's internal storage) comes before XDG.
TEST_F(DataDir, ThePlatformsOwnFolderComesFirst) {
  setenv("XDG_DATA_HOME", (dir_.path() / "xdg").c_str(), 1);
  const fs::path own = dir_.path() / "app" / "files";
  EXPECT_EQ(DefaultDataDir(own), own);
  EXPECT_TRUE(fs::is_directory(own));
  // XDG_DATA_HOME is valid here, so this shows it was passed over, not merely tried second.
  EXPECT_FALSE(fs::exists(dir_.path() / "xdg" / "dinoscope"));
}

}  // namespace
}  // namespace rt
