// Everything game code needs from the core runtime, in one include.
#pragma once
#include "platform/core/asset.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/reflection.h"
#include "platform/core/routine.h"
#include "platform/core/statics.h"
#include "platform/core/world.h"
