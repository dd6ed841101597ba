// Fuzz target: the preference store opened on arbitrary file bytes (a damaged save, a hand edit,
// another program's file): it must open, read what it can, take a write and flush it.
#include <filesystem>
#include <fstream>

#include "fuzz_support.h"
#include "platform/prefs/sqlite_prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Quiet();
  const auto dir = fuzzing::Scratch() / "store";
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  {
    std::ofstream out(dir / rt::SqlitePrefStore::kFileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  auto store = rt::SqlitePrefStore::Open(dir, {.busyTimeout = std::chrono::milliseconds(0)});
  for (const std::string& key : store->Keys()) {
    (void)store->GetInt(key);
    (void)store->GetString(key);
  }
  store->SetInt("Earnings", 7000);
  store->SetString("Gun1", "true");
  store->Flush();
  store->Close();
  return 0;
}
