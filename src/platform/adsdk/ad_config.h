// The ads configuration file (assets/config/ads.json, docs/ads.md): the simulated network's
// settings and the game's ad configuration records, read without the JSON library showing.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/adsdk/ad_sdk.h"

namespace rt {

// The knobs of the simulated network.
struct SimulatedNetworkSettings {
  std::uint64_t seed = 1;
  double fillRate = 1.0;        // chance that a valid request is filled, 0..1
  double loadDelay = 0.5;       // seconds (unscaled) from a request to its outcome
  double rewardedLength = 30;   // seconds (unscaled) a rewarded ad plays before it pays
  bool online = true;           // offline: every request fails with a network error
  AdReward reward{"coins", 10};  // what a watched rewarded ad grants
};

// One field of a configuration record: a bool, a number or a string as the file gave it.
using AdConfigValue = std::variant<bool, double, std::string>;

struct AdConfigField {
  std::string key;
  AdConfigValue value;
  std::string where;  // "<file>: /assets/0/fields/UseBanner", for messages
};

// A record the game turns into an asset: {"type", "name", "fields": {...}}.
struct AdConfigRecord {
  std::string type;
  std::string name;
  std::string where;
  std::vector<AdConfigField> fields;
};

struct AdConfigFile {
  std::string path;  // as given; empty when no file was read
  SimulatedNetworkSettings network;
  std::vector<AdConfigRecord> assets;
};

// Reads and checks the file. False with one message "<file>: <JSON pointer>: <what was
// expected>" on a missing file, bad syntax, an unknown or repeated key, a value of the wrong
// type or a number out of its range.
bool ReadAdConfigFile(const std::string& path, AdConfigFile* out, std::string* error);
// The same from text; messages name it `displayName`.
bool ParseAdConfig(const std::string& text, const std::string& displayName, AdConfigFile* out, std::string* error);

}  // namespace rt
