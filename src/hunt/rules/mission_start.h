// Starting a mission as its level button does: the level keys, then the mission record that the
// hunt reads (kills, time, hint). The caller loads the mission's scene.
#pragma once
#include "progress/missions.h"

namespace hunt {

// Writes the mission's level keys (progress::WriteMissionKeys) and sets
// VuvureCounter.totalanimals, GUI_Controller.time_Limit and GUI_Controller.hint.
void StartMission(const progress::Mission& mission);

}  // namespace hunt
