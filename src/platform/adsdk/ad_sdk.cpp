// Ad positions, failure codes and the unit identifier check.
#include "platform/adsdk/ad_sdk.h"

#include <cctype>

namespace rt {

// Converts the ad enums to and from plain numbers and names, and checks the form of ad unit
// identifiers. Conversions into an enum return false on unknown input and leave the output
// untouched; conversions to a name return "?" for a value outside the enum. One table serves both
// directions for error codes, so a name written out reads back as the same code.
bool AdPositionFromInt(int value, AdPosition* out) {
  if (value < 0 || value > 6) return false;
  *out = static_cast<AdPosition>(value);
  return true;
}

const char* AdPositionName(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top left";
    case AdPosition::TopRight: return "top right";
    case AdPosition::BottomLeft: return "bottom left";
    case AdPosition::BottomRight: return "bottom right";
    case AdPosition::Center: return "centre";
  }
  return "?";
}

namespace {
constexpr struct {
  AdErrorCode code;
  const char* name;
} kCodeNames[] = {
    {AdErrorCode::InternalError, "internal-error"},
    {AdErrorCode::InvalidRequest, "invalid-request"},
    {AdErrorCode::NetworkError, "network-error"},
    {AdErrorCode::NoFill, "no-fill"},
};
}  // namespace

const char* AdErrorCodeName(AdErrorCode code) {
  for (auto& c : kCodeNames)
    if (c.code == code) return c.name;
  return "?";
}

bool AdErrorCodeFromName(std::string_view name, AdErrorCode* out) {
  for (auto& c : kCodeNames)
    if (name == c.name) {
      *out = c.code;
      return true;
    }
  return false;
}

bool IsValidAdUnitId(std::string_view id) {
  constexpr std::string_view kPrefix = "ca-app-pub-";
  // The length must be 11 + 16 + 1 + 10 = 38, which also keeps the indexing below in bounds.
  if (id.size() != kPrefix.size() + 16 + 1 + 10 || !id.starts_with(kPrefix)) return false;
  auto digits = [&](std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < from + n; ++i)
      if (!std::isdigit(static_cast<unsigned char>(id[i]))) return false;
    return true;
  };
  const std::size_t pub = kPrefix.size();
  // Digits fill 11 to 26, the slash is at 27, and digits fill 28 to 37.
  return digits(pub, 16) && id[pub + 16] == '/' && digits(pub + 17, 10);
}

}  // namespace rt
