// The briefing card's close handler.
#include "hunt/screen/briefing_panel.h"

void BriefingPanel::Reflect(rt::ClassBuilder<BriefingPanel>& c) { c.Handler("Close", &BriefingPanel::Close); }
DINO_COMPONENT(BriefingPanel)
