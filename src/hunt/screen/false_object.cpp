// Hides its own object a moment after it is shown.
#include "hunt/screen/false_object.h"

void FalseObject::Reflect(rt::ClassBuilder<FalseObject>&) {}
DINO_COMPONENT(FalseObject)

void FalseObject::OnEnable() { StartRoutine(HideLater()); }

rt::Routine FalseObject::HideLater() {
  co_await rt::WaitForSeconds(2.0f);
  gameObject().SetActive(false);
}
