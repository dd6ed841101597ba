// Everything game code needs from the core runtime, in one include. Game code names only
// these headers; the machinery under them (scheduler, pools, layouts) is in detail/, and the
// engine that runs the world (engine.h) is for hosts and tools.
#pragma once
#include "platform/core/asset.h"       // Asset: named data scene fields refer to (sounds, models)
#include "platform/core/component.h"   // Component (Behaviour): callbacks, enabling, routines
#include "platform/core/event.h"       // Event (button presses, scene bindings), Signal
#include "platform/core/log.h"         // Log: plain lines, kept for tests
#include "platform/core/math.h"        // Vector2/3, Quaternion, mathf
#include "platform/core/object.h"      // Object: name, tag, activation, hierarchy, components
#include "platform/core/prefetch.h"    // Prefetch: memory hints for herd-sized loops
#include "platform/core/random.h"      // Random: seedable ranges
#include "platform/core/reflection.h"  // ClassBuilder: fields and handlers of a component class
#include "platform/core/routine.h"     // Routine, WaitForSeconds, NextFrame, RoutineRef
#include "platform/core/statics.h"     // DINO_STATIC: the registry of process-wide statics
#include "platform/core/transform.h"   // Transform: local and world poses
#include "platform/core/world.h"       // World: clocks, scene loads, finds, objects, assets, services
