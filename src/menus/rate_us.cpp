// RateUs: the store link of the installed game.
#include "menus/rate_us.h"

#include "platform/device/device.h"
#include "platform/ui/widgets.h"

// Listens to the object's button only while enabled, so that enabling it again does not stack
// listeners and open the store page several times per click.
void RateUs::Reflect(rt::ClassBuilder<RateUs>& c) { c.Handler("OnCLick", &RateUs::OnCLick); }
DINO_COMPONENT(RateUs)

void RateUs::OnEnable() {
  rt::Button* button = gameObject().GetComponent<rt::Button>();
  // OnDisable leaves an added button in place, and the next enable finds it.
  if (!button) button = gameObject().AddComponent<rt::Button>();
  token_ = button->onClick.AddListener([this] { OnCLick(); });
}

void RateUs::OnDisable() {
  if (rt::Button* button = gameObject().GetComponent<rt::Button>()) button->onClick.RemoveListener(token_);
  token_ = 0;
}

void RateUs::OnCLick() { rt::Device::OpenURL("market://details?id=" + rt::Device::applicationIdentifier()); }
