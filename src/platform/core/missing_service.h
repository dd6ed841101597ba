// What a facade does when the engine lacks its service: it answers neutral values and says so
// in the log once per engine and service.
#pragma once
#include <string_view>

namespace rt {

class World;

// Logs "no <service>: <consequence>" (a warning) the first time it is called for this engine
// and service, and nothing after. A null engine (none made yet) counts as one engine of its own.
void ReportMissingService(World* world, std::string_view service, std::string_view consequence);

}  // namespace rt
