// The hunt kept running by a scene without a level controller.
#include "hunt/rules/hunt_running.h"

#include "hunt/rules/gui_controller.h"

void HuntRunning::Reflect(rt::ClassBuilder<HuntRunning>&) {}
DINO_COMPONENT(HuntRunning)

void HuntRunning::OnEnable() { GUI_Controller::gameover = false; }

void HuntRunning::OnDisable() { GUI_Controller::gameover = true; }
