// What every preference store promises: typed reads, defaults, case-sensitive keys, dumps.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/core/log.h"
#include "platform/prefs/memory_prefs.h"
#include "platform/prefs/sqlite_prefs.h"
#include "platform/prefs/temp_dir.h"

namespace rt {
namespace {

using namespace std::string_literals;

// kSqliteReopened writes, closes, and reads from a store opened afresh on the same file,
// so every case below also proves that the value survives a restart with its type.
enum class Kind { kMemory, kSqlite, kSqliteReopened };

// Runs each TEST_P below once per Kind. Tests write through Writer() and read through Reader();
// the call to Reader() is where the reopened kind closes its store and opens the file again.
class StoreSemantics : public ::testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    Log::Clear();
    store_ = Make();
  }
  // For the SQLite kinds a second call with folder_ unchanged opens the same file again; for the
  // memory kind it gives a new, empty store.
  std::unique_ptr<PrefStore> Make() {
    if (GetParam() == Kind::kMemory) return std::make_unique<MemoryPrefStore>();
    return SqlitePrefStore::Open(dir_.path() / folder_);
  }
  PrefStore& Writer() { return *store_; }
  // With kSqliteReopened each call destroys the current store, so references from earlier Writer()
  // or Reader() calls dangle afterwards.
  PrefStore& Reader() {
    if (GetParam() == Kind::kSqliteReopened) {
      // Reset first: with store_ = Make() alone, the new store would open before the old one had
      // flushed.
      store_.reset();  // the destructor flushes
      store_ = Make();
    }
    return *store_;
  }
  void Write(const std::string& key, const PrefValue& value) {
    if (const int* number = std::get_if<int>(&value)) {
      Writer().SetInt(key, *number);
    } else {
      Writer().SetString(key, std::get<std::string>(value));
    }
  }

  // Members are destroyed in reverse order, so store_ closes its file before dir_ removes the
  // folder.
  TempDir dir_;
  std::string folder_ = "store";
  std::unique_ptr<PrefStore> store_;
};

struct ReadCase {
  const char* what;
  std::vector<std::pair<std::string, PrefValue>> writes;
  std::string key;
  // What the five reads of `key` give; the defaults passed are 77 and "dflt".
  int getInt;
  // Tells a stored 0 from no int at all: after writing 0 to "spin" both int reads give 0, while a
  // missing key or a string gives 0 here above and 77 here.
  int getIntOr77;
  std::string getString;
  std::string getStringOrDflt;
  bool has;
};

// The s suffix keeps a literal's full length, which the row with the embedded NUL needs: without
// it the string would end after the "a".
const ReadCase kReadCases[] = {
    {"missing key", {}, "Earnings", 0, 77, "", "dflt", false},
    {"int", {{"FX", 1}}, "FX", 1, 1, "", "dflt", true},
    {"string", {{"Gun1", "true"s}}, "Gun1", 0, 77, "true", "true", true},
    {"negative int", {{"roze", -1}}, "roze", -1, -1, "", "dflt", true},
    {"int minimum", {{"a", INT_MIN}}, "a", INT_MIN, INT_MIN, "", "dflt", true},
    {"int maximum", {{"b", INT_MAX}}, "b", INT_MAX, INT_MAX, "", "dflt", true},
    {"zero is a value, not a missing key", {{"spin", 0}}, "spin", 0, 0, "", "dflt", true},
    {"empty string is a value", {{"spinTime", ""s}}, "spinTime", 0, 77, "", "", true},
    {"digits in a string stay a string",
     {{"LastOpenBox", "638000000000000000"s}},
     "LastOpenBox",
     0,
     77,
     "638000000000000000",
     "638000000000000000",
     true},
    {"keys are case-sensitive", {{"Staglevel", 3}}, "StagLevel", 0, 77, "", "dflt", false},
    {"int overwritten by string", {{"spin", 1}, {"spin", "later"s}}, "spin", 0, 77, "later", "later", true},
    {"string overwritten by int", {{"Gun2", "true"s}, {"Gun2", 5}}, "Gun2", 5, 5, "", "dflt", true},
    {"last write wins", {{"Earnings", 10000}, {"Earnings", 6000}}, "Earnings", 6000, 6000, "", "dflt", true},
    {"quotes and SQL in keys and values are plain text",
     {{"it's \"odd\"; DROP TABLE prefs; --", "'); DELETE FROM prefs; --"s}},
     "it's \"odd\"; DROP TABLE prefs; --",
     0,
     77,
     "'); DELETE FROM prefs; --",
     "'); DELETE FROM prefs; --",
     true},
    {"non-ASCII and embedded NUL survive", {{"名前", "a\0b é"s}}, "名前", 0, 77, "a\0b é"s, "a\0b é"s, true},
};

TEST_P(StoreSemantics, ReadsGiveWhatWasWrittenOrTheirDefault) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    // The description doubles as a folder name, so it must be unique in the table and free of
    // slashes; a repeated one would find the earlier case's keys on disk.
    folder_ = c.what;  // a fresh store per case
    store_ = Make();
    for (const auto& [key, value] : c.writes) Write(key, value);
    PrefStore& reader = Reader();
    EXPECT_EQ(reader.GetInt(c.key), c.getInt);
    EXPECT_EQ(reader.GetInt(c.key, 77), c.getIntOr77);
    EXPECT_EQ(reader.GetString(c.key), c.getString);
    EXPECT_EQ(reader.GetString(c.key, "dflt"), c.getStringOrDflt);
    EXPECT_EQ(reader.HasKey(c.key), c.has);
  }
}

TEST_P(StoreSemantics, KeysAreSortedAndDeletedKeysAreGone) {
  Writer().SetInt("b", 1);
  Writer().SetString("a", "x");
  Writer().SetInt("B", 2);
  Writer().SetInt("gone", 3);
  Writer().DeleteKey("gone");
  Writer().DeleteKey("never-there");
  PrefStore& reader = Reader();
  // Upper case sorts before lower case, by byte value: "B" is 0x42, "a" is 0x61, "b" is 0x62.
  EXPECT_EQ(reader.Keys(), (std::vector<std::string>{"B", "a", "b"}));
  EXPECT_FALSE(reader.HasKey("gone"));
  EXPECT_EQ(reader.GetInt("gone", 9), 9);

  // A deleted key can be written again.
  reader.SetInt("gone", 4);
  // In the reopened kind this call destroys the store that reader refers to, so reader must not be
  // used after it.
  EXPECT_EQ(Reader().GetInt("gone"), 4);
}

TEST_P(StoreSemantics, PeekTellsTheType) {
  Writer().SetInt("FX", 1);
  Writer().SetString("Gun1", "true");
  PrefStore& reader = Reader();
  // The comparison covers the type as well as the value, so a 1 that came back as a string would
  // fail here.
  EXPECT_EQ(reader.Peek("FX"), std::optional<PrefValue>(1));
  EXPECT_EQ(reader.Peek("Gun1"), std::optional<PrefValue>("true"s));
  EXPECT_EQ(reader.Peek("fx"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreSemantics, ::testing::Values(Kind::kMemory, Kind::kSqlite, Kind::kSqliteReopened),
                         [](const auto& info) {
                           switch (info.param) {
                             case Kind::kMemory: return "Memory";
                             case Kind::kSqlite: return "Sqlite";
                             case Kind::kSqliteReopened: return "SqliteReopened";
                           }
                           return "";
                         });

// The facade forwards to the current store, and without one still works.
TEST(PrefsFacade, ForwardsToTheCurrentStoreAndFallsBackToMemory) {
  Prefs::SetStore(nullptr);
  Prefs::SetInt("FX", 1);
  EXPECT_EQ(Prefs::GetInt("FX"), 1);

  MemoryPrefStore store;
  Prefs::SetStore(&store);
  EXPECT_EQ(&Prefs::Store(), &store);
  // "FX" went to the fallback store, and switching stores carries nothing over.
  EXPECT_FALSE(Prefs::HasKey("FX"));
  Prefs::SetString("Gun1", "true");
  Prefs::SetInt("Earnings", 10000);
  EXPECT_EQ(store.GetString("Gun1"), "true");
  EXPECT_EQ(Prefs::GetString("Gun1", "x"), "true");
  EXPECT_EQ(Prefs::GetInt("Earnings", 1), 10000);
  EXPECT_EQ(Prefs::GetString("Earnings", "x"), "x");
  Prefs::DeleteKey("Earnings");
  EXPECT_FALSE(store.HasKey("Earnings"));
  Prefs::Flush();

  // The facade points at the local store, so it must let go before that object dies. The fallback
  // has kept "FX" from the start of the test.
  Prefs::SetStore(nullptr);
  EXPECT_EQ(Prefs::GetInt("FX"), 1);
  EXPECT_FALSE(Prefs::HasKey("Gun1"));
  // The fallback outlives this test, so the key is taken out again.
  Prefs::DeleteKey("FX");
}

}  // namespace
}  // namespace rt
