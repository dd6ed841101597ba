// The tab strip.
#include "menus/tabs_manager.h"

#include <algorithm>
#include <string>

// Pairs buttons with panels once in Awake, then subscribes each pair on enable and unsubscribes it
// on disable. A press runs from the button through the tab's listener to SyncTabs, which compares
// each tab's index with the chosen one and switches its panel. With ManualCall set the listener
// still runs but does nothing, so the panels wait for outside calls.
void TabsManager::Reflect(rt::ClassBuilder<TabsManager>& c) {
  c.Field("ManualCall", &TabsManager::ManualCall);
  c.Field("TabButtons", &TabsManager::TabButtons);
  c.Field("TabPanels", &TabsManager::TabPanels);
  c.Handler("SyncTabs", &TabsManager::SyncTabs);
}
DINO_COMPONENT(TabsManager)

void TabsManager::Awake() {
  if (TabButtons.size() != TabPanels.size())
    rt::Log::Warning("TabsManager on " + name() + ": " + std::to_string(TabButtons.size()) + " tab buttons but " +
                     std::to_string(TabPanels.size()) + " panels; the extra ones are left out");
  const std::size_t n = std::min(TabButtons.size(), TabPanels.size());
  Tabs.clear();
  for (std::size_t i = 0; i < n; ++i) {
    TabController tab;
    tab.TabButton = TabButtons[i];
    tab.TabPanel = TabPanels[i];
    Tabs.push_back(tab);
  }
}

void TabsManager::OnEnable() {
  for (std::size_t i = 0; i < Tabs.size(); ++i) {
    TabController& tab = Tabs[i];
    tab.AddListener();
    tab.MyIndex = static_cast<int>(i);
    // ManualCall is copied here, so a change made while enabled counts from the next enabling.
    tab.isManual = ManualCall;
    tab.tabsManager = this;
  }
}

void TabsManager::OnDisable() {
  for (TabController& tab : Tabs) tab.RemoveListener();
}

// An index that matches no tab, such as -1, hides every panel.
void TabsManager::SyncTabs(int index) {
  for (TabController& tab : Tabs)
    if (tab.TabPanel) tab.TabPanel->SetActive(tab.MyIndex == index);
}

void TabsManager::TabController::OnCLick() {
  if (!isManual) tabsManager->SyncTabs(MyIndex);
}

void TabsManager::TabController::AddListener() {
  if (!TabButton) return;
  // The manager's list does not move while it is enabled, so the tab's address holds.
  token_ = TabButton->onClick.AddListener([this] { OnCLick(); });
}

void TabsManager::TabController::RemoveListener() {
  if (TabButton && token_) TabButton->onClick.RemoveListener(token_);
  // Zeroed so that a repeated call removes nothing.
  token_ = 0;
}
