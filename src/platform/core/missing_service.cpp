// The one log line per engine and service for a facade called where its service is missing.
#include "platform/core/missing_service.h"

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace rt {

void ReportMissingService(World* world, std::string_view service, std::string_view consequence) {
  bool first;
  if (world) {
    first = static_cast<Engine*>(world)->FirstMissing(service);
  } else {
    static std::vector<std::string> noted;  // calls made before any engine exists
    first = true;
    for (const std::string& s : noted) first = first && s != service;
    if (first) noted.emplace_back(service);
  }
  if (first) Log::Warning("no " + std::string(service) + ": " + std::string(consequence));
}

}  // namespace rt
