// The route walker's four timed steps.
#include "creatures/route_walker.h"

namespace creatures {

// Each routine passes `number` by reference to SetStepAfter, so the counter changes when the wait
// ends, not at the call: Waitone(3) writes 1 after 3 s.
rt::Routine RouteSteps::Waitone(float waitTime) { return SetStepAfter(number, 1, waitTime); }

rt::Routine RouteSteps::Waittwo(float waitTime) { return SetStepAfter(number, 2, waitTime); }

rt::Routine RouteSteps::Waitthree(float waitTime) { return SetStepAfter(number, 3, waitTime); }

rt::Routine RouteSteps::Waitfour(float waitTime) { return SetStepAfter(number, 4, waitTime); }

}  // namespace creatures
