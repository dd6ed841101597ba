// The hunt's briefing card: shown when the level loads, closed by its start button.
#pragma once
#include "platform/core/runtime.h"

class BriefingPanel : public rt::Behaviour {
 public:
  // Hides the card's object (bound to the start button after GUI_Controller.StartBtn).
  void Close() { gameObject().SetActive(false); }
  static void Reflect(rt::ClassBuilder<BriefingPanel>& c);
};
