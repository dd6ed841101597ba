// A level button's writes, before its scene loads.
#include "hunt/rules/mission_start.h"

#include <string>

#include "hunt/rules/gui_controller.h"
#include "hunt/rules/vuvure_counter.h"

namespace hunt {

void StartMission(const progress::Mission& mission) {
  progress::WriteMissionKeys(mission);
  VuvureCounter::totalanimals = mission.kills;
  GUI_Controller::time_Limit = mission.seconds;
  GUI_Controller::hint = std::string(mission.hint);
}

}  // namespace hunt
