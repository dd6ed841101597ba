// The video ad SDK's names of its error kinds and completion states, and the identifier checks.
#include "platform/adsdk/video_ad_sdk.h"

#include <cctype>
#include <utility>

namespace rt {
namespace {

// Translates the SDK's error kinds and completion states to their reported names, turns error
// names back into values, and checks the form of identifiers. Each enumeration has one table of
// pairs, which NameOf searches by value and FromName by text; the public overloads only choose the
// table. A value absent from its table is named "UNKNOWN", the same text that the Unknown
// completion state has.
template <class E, std::size_t N>
const char* NameOf(const std::pair<E, const char*> (&table)[N], E value) {
  for (auto& [e, name] : table)
    if (e == value) return name;
  return "UNKNOWN";
}

// Matches the whole name, case included: "NO_FILL" is found, "no_fill" is not. On false, out keeps
// its earlier value.
template <class E, std::size_t N>
bool FromName(const std::pair<E, const char*> (&table)[N], std::string_view name, E* out) {
  for (auto& [e, n] : table)
    if (name == n) {
      *out = e;
      return true;
    }
  return false;
}

using InitE = TarvoAdsInitializationError;
using LoadE = TarvoAdsLoadError;
using ShowE = TarvoAdsShowError;
using State = TarvoAdsShowCompletionState;

// A new enumerator needs a row here, or it is named "UNKNOWN" and cannot be read back.
constexpr std::pair<InitE, const char*> kInitNames[] = {
    {InitE::InternalError, "INTERNAL_ERROR"},
    {InitE::InvalidArgument, "INVALID_ARGUMENT"},
    {InitE::NetworkError, "NETWORK_ERROR"},
};
constexpr std::pair<LoadE, const char*> kLoadNames[] = {
    {LoadE::NotInitialized, "NOT_INITIALIZED"},
    {LoadE::InternalError, "INTERNAL_ERROR"},
    {LoadE::InvalidArgument, "INVALID_ARGUMENT"},
    {LoadE::NoFill, "NO_FILL"},
    {LoadE::Timeout, "TIMEOUT"},
};
// Names repeat between tables with different values: "INTERNAL_ERROR" is 6 here but 1 for loads.
// The type of the out argument therefore decides which one a name gives.
constexpr std::pair<ShowE, const char*> kShowNames[] = {
    {ShowE::NotInitialized, "NOT_INITIALIZED"},      {ShowE::NotReady, "NOT_READY"},
    {ShowE::VideoPlayerError, "VIDEO_PLAYER_ERROR"}, {ShowE::InvalidArgument, "INVALID_ARGUMENT"},
    {ShowE::NoConnection, "NO_CONNECTION"},          {ShowE::AlreadyShowing, "ALREADY_SHOWING"},
    {ShowE::InternalError, "INTERNAL_ERROR"},
};
constexpr std::pair<State, const char*> kStateNames[] = {
    {State::Completed, "COMPLETED"},
    {State::Skipped, "SKIPPED"},
    {State::Unknown, "UNKNOWN"},
};

}  // namespace

// The names are string literals, so the returned pointer stays valid and must not be freed.
const char* ErrorName(TarvoAdsInitializationError e) { return NameOf(kInitNames, e); }
const char* ErrorName(TarvoAdsLoadError e) { return NameOf(kLoadNames, e); }
const char* ErrorName(TarvoAdsShowError e) { return NameOf(kShowNames, e); }
const char* CompletionName(TarvoAdsShowCompletionState s) { return NameOf(kStateNames, s); }
bool ErrorFromName(std::string_view name, TarvoAdsInitializationError* out) { return FromName(kInitNames, name, out); }
bool ErrorFromName(std::string_view name, TarvoAdsLoadError* out) { return FromName(kLoadNames, name, out); }
bool ErrorFromName(std::string_view name, TarvoAdsShowError* out) { return FromName(kShowNames, name, out); }

// Leading zeros count as digits: "0012345" passes, "12345" is too short. The cast is needed
// because isdigit is undefined for negative char values.
bool IsValidVideoGameId(std::string_view id) {
  if (id.size() != 7) return false;
  for (char c : id)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// "level_2" passes; "level-2", an empty name and one of 33 characters do not. What counts as a
// letter follows the current C locale, through isalnum.
bool IsValidVideoPlacementId(std::string_view placement) {
  if (placement.empty() || placement.size() > 32) return false;
  for (char c : placement)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace rt
