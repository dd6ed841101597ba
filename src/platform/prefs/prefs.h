// The preference store: what the game keeps between runs, as int or string values by key.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

// A stored value: every key holds exactly one int or one string.
using PrefValue = std::variant<int, std::string>;

// One store of keyed values. Keys are case-sensitive. Reading a key with the other type
// than it holds yields that read's default. Every write is seen by every later read of the
// run at once; when it reaches the disk is up to the store (see Flush and Poll).
// Main thread only.
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  int GetInt(std::string_view key) const { return GetInt(key, 0); }  // 0 when missing
  int GetInt(std::string_view key, int defaultValue) const;
  std::string GetString(std::string_view key) const { return GetString(key, {}); }  // "" when missing
  std::string GetString(std::string_view key, std::string_view defaultValue) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const { return Find(key) != nullptr; }
  // The value with its type, for dumps and scenario checks; nothing when missing.
  std::optional<PrefValue> Peek(std::string_view key) const;

  // Every key, sorted, for dumps.
  virtual std::vector<std::string> Keys() const = 0;
  // Removes a key. For tests and the scenario runner: the game never deletes.
  virtual void DeleteKey(std::string_view key) = 0;
  // Durable: returns only once every earlier write is on disk (or has failed, logged).
  virtual void Flush() = 0;
  // Called by the frame loop once per frame, so the store can flush on its own.
  virtual void Poll() {}
  // Flush and let go of the file, as at quit. Reads keep working from memory.
  virtual void Close() {}
  // True when this run's writes cannot reach the disk (the file is read-only, from a newer
  // version of the game, or cannot be opened): reads work, writes stay in memory.
  virtual bool ReadOnly() const { return false; }
  // While ReadOnly(): a short line for the screen saying that progress is not saved; else "".
  virtual std::string Notice() const { return {}; }

 protected:
  // The value held under `key`, or null. Valid until the next write or delete.
  virtual const PrefValue* Find(std::string_view key) const = 0;
  // The slot for `key`, created when missing, marked as changed; the caller assigns it.
  virtual PrefValue& WriteSlot(std::string_view key) = 0;
};

// The store the game talks to: rt::Prefs::GetInt("FX"). Forwards to the current store;
// until one is set (and after SetStore(nullptr)) a process-wide in-memory store serves,
// so code that runs without a data folder never crashes.
class Prefs {
 public:
  static int GetInt(std::string_view key);
  static int GetInt(std::string_view key, int defaultValue);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void Flush();
  static void DeleteKey(std::string_view key);

  // Not owned: the caller keeps the store alive while it is current.
  static void SetStore(PrefStore* store);
  static PrefStore& Store();
};

}  // namespace rt
