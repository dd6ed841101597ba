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
  double fillRate = 1.0;         // chance that a valid request is filled, 0..1
  double loadDelay = 0.5;        // seconds (unscaled) from a request to its outcome
  double rewardedLength = 30;    // seconds (unscaled) a rewarded ad plays before it pays
  double closeAfter = 3;         // seconds an open full-screen ad shows before the player may close it
  bool online = true;            // offline: every request fails with a network error
  AdReward reward{"coins", 10};  // what a watched rewarded ad grants
};

// The knobs of the simulated video network.
struct SimulatedVideoSettings {
  std::uint64_t seed = 1;
  double fillRate = 1.0;    // chance that a valid load is filled, 0..1 (test mode always is)
  double delay = 0.5;       // seconds (unscaled) from an initialisation or a load to its outcome
  double videoLength = 30;  // seconds (unscaled) a video plays before it completes
  double skipAfter = 5;     // seconds a video plays before the player may skip it
  bool online = true;       // offline: initialisations, loads and shows fail for the network
};

// The game's identifiers with the video ad network: a game identifier of seven digits and
// the placements of the rewarded and of the plain video. Empty when the file gave none.
struct VideoAdIds {
  std::string gameId;
  std::string rewardedPlacement;
  std::string videoPlacement;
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
  VideoAdIds video;
  SimulatedVideoSettings videoNetwork;
};

// Reads and checks the file. False with one message "<file>: <JSON pointer>: <what was
// expected>" on a missing file, bad syntax, an unknown or repeated key, a value of the wrong
// type, a number out of its range or a video identifier of the wrong form.
bool ReadAdConfigFile(const std::string& path, AdConfigFile* out, std::string* error);
// The same from text; messages name it `displayName`.
bool ParseAdConfig(const std::string& text, const std::string& displayName, AdConfigFile* out, std::string* error);

}  // namespace rt
