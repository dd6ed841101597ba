// A tab strip: each tab's button shows its own panel and hides the others.
#pragma once
#include <vector>

#include "platform/core/runtime.h"
#include "platform/ui/widgets.h"

class TabsManager : public rt::Behaviour {
 public:
  // One tab: its button and its panel (a plain record the manager owns, not a component).
  struct TabController {
    rt::Button* TabButton = nullptr;
    rt::Object* TabPanel = nullptr;
    bool isManual = false;               // presses do nothing; SyncTabs is called from outside
    int MyIndex = 0;                     // the tab's place in the strip
    TabsManager* tabsManager = nullptr;  // the strip it belongs to

    void OnCLick();
    // Subscribes OnCLick to the button's press.
    void AddListener();
    void RemoveListener();

   private:
    int token_ = 0;
  };

  bool ManualCall = false;
  std::vector<TabController> Tabs;
  // The scene gives the tabs as two lists of the same length, button i with panel i; they
  // become Tabs when the strip is created.
  std::vector<rt::Button*> TabButtons;
  std::vector<rt::Object*> TabPanels;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Shows the panel of tab `index`, hides every other.
  void SyncTabs(int index);

  static void Reflect(rt::ClassBuilder<TabsManager>& c);
};
