// The rig's input controller.
#include "hunt/fps_input_controller.h"

// Defines the shot signal and count as statics shared by all instances, and registers a component
// without reflected fields.
bool FPSInputController::firestatus = false;
int FPSInputController::firecount = 0;
DINO_STATIC(FPSInputController, firestatus)
DINO_STATIC(FPSInputController, firecount)

void FPSInputController::Reflect(rt::ClassBuilder<FPSInputController>&) {}
DINO_COMPONENT(FPSInputController)
